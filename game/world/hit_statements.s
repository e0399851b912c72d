| The collision statements of the HIT family and the cursor statements over the result list.
|
| A HIT statement sets the probe (a position, the mask that the other instances' boxes must share a bit
| with, and the zone of the caller's own bank that is placed there), each part stored as soon as its
| operand is evaluated, runs the collision query and goes on as FIRSTHIT: its destination receives the
| first instance hit, or -1, and the cursor stands behind it. The relative forms move the probe from the
| caller's position, the Z forms name the probe zone instead of taking the current one.
|
| The result list holds instance handles ended by -1; the cursor is the address of a place between two
| entries. NEXTHIT reads the entry after it, PREVHIT the one before it.

| HITPT E E D: probe at the position plus the point of zone E1, mask E2, the current zone.
	at	0x44000
R_044000:
	bsr.w	R_043f78
	add.w	INST_X(a6),d0
	add.w	INST_Y(a6),d1
	add.w	INST_Z(a6),d2
	movem.w	d0-d2,g_probe_pos.l
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
	move.w	INST_ZONE(a6),g_probe_zone.l
	bsr.w	R_0442bc
	bra.w	R_0442b0

| HITPTZ E E E D: as HITPT, with the probe zone E3.
	at	0x4403e
R_04403e:
	bsr.w	R_043f78
	add.w	INST_X(a6),d0
	add.w	INST_Y(a6),d1
	add.w	INST_Z(a6),d2
	movem.w	d0-d2,g_probe_pos.l
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
	bsr.w	R_045eba
	move.w	d7,g_probe_zone.l
	bsr.w	R_0442bc
	bra.w	R_0442b0

| HITZ E E D: probe at the position, mask E1, probe zone E2.
	at	0x44086
R_044086:
	move.l	INST_X(a6),g_probe_pos.l
	move.w	INST_Z(a6),g_probe_pos+4.l
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
	bsr.w	R_045eba
	move.w	d7,g_probe_zone.l
	bsr.w	R_0442bc
	bra.w	R_0442b0

| A collision request that cannot be served: no statement, routine or table leads here.
	at	0x440ba
R_0440ba:
	move.w	#FATAL_COLLIDE,d0
	jsr	R_047848.l

| HITREL E E E E D: probe at the position plus (E1, E2, E3), mask E4, the current zone.
	at	0x440c6
R_0440c6:
	bsr.w	R_045eba
	add.w	INST_X(a6),d7
	move.w	d7,g_probe_pos.l
	bsr.w	R_045eba
	add.w	INST_Y(a6),d7
	move.w	d7,g_probe_pos+2.l
	bsr.w	R_045eba
	add.w	INST_Z(a6),d7
	move.w	d7,g_probe_pos+4.l
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
	move.w	INST_ZONE(a6),g_probe_zone.l
	bsr.w	R_0442bc
	bra.w	R_0442b0

| HITSTEP E D: probe one step ahead (the position plus the direction bytes), mask E1, the current zone.
	at	0x4410a
R_04410a:
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
	move.w	INST_ZONE(a6),g_probe_zone.l
	move.b	INST_DX(a6),d0
	ext.w	d0
	add.w	INST_X(a6),d0
	move.w	d0,g_probe_pos.l
	move.b	INST_DY(a6),d0
	ext.w	d0
	add.w	INST_Y(a6),d0
	move.w	d0,g_probe_pos+2.l
	move.b	INST_DZ(a6),d0
	ext.w	d0
	add.w	INST_Z(a6),d0
	move.w	d0,g_probe_pos+4.l
	bsr.w	R_0442bc
	bra.w	R_0442b0

| HITSTEPZ E E D: as HITSTEP, with the probe zone E2.
	at	0x44154
R_044154:
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
	bsr.w	R_045eba
	move.w	d7,g_probe_zone.l
	move.b	INST_DX(a6),d0
	ext.w	d0
	add.w	INST_X(a6),d0
	move.w	d0,g_probe_pos.l
	move.b	INST_DY(a6),d0
	ext.w	d0
	add.w	INST_Y(a6),d0
	move.w	d0,g_probe_pos+2.l
	move.b	INST_DZ(a6),d0
	ext.w	d0
	add.w	INST_Z(a6),d0
	move.w	d0,g_probe_pos+4.l
	bsr.w	R_0442bc
	bra.w	R_0442b0

| HITAT E E E E D: probe at (E1, E2, E3), mask E4, the current zone. Only the caller's room is searched,
| wherever the probe lies.
	at	0x441aa
R_0441aa:
	bsr.w	R_045eba
	move.w	d7,g_probe_pos.l
	bsr.w	R_045eba
	move.w	d7,g_probe_pos+2.l
	bsr.w	R_045eba
	move.w	d7,g_probe_pos+4.l
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
	move.w	INST_ZONE(a6),g_probe_zone.l
	bsr.w	R_0442bc
	bra.w	R_0442b0

| HITRELZ E E E E E D: as HITREL, with the probe zone E5.
	at	0x441e2
R_0441e2:
	bsr.w	R_045eba
	add.w	INST_X(a6),d7
	move.w	d7,g_probe_pos.l
	bsr.w	R_045eba
	add.w	INST_Y(a6),d7
	move.w	d7,g_probe_pos+2.l
	bsr.w	R_045eba
	add.w	INST_Z(a6),d7
	move.w	d7,g_probe_pos+4.l
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
	bsr.w	R_045eba
	move.w	d7,g_probe_zone.l
	bsr.w	R_0442bc
	bra.w	R_0442b0

| HITATZ E E E E E D: as HITAT, with the probe zone E5.
	at	0x44232
R_044232:
	bsr.w	R_045eba
	move.w	d7,g_probe_pos.l
	bsr.w	R_045eba
	move.w	d7,g_probe_pos+2.l
	bsr.w	R_045eba
	move.w	d7,g_probe_pos+4.l
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
	bsr.w	R_045eba
	move.w	d7,g_probe_zone.l
	bsr.w	R_0442bc
	bra.w	R_0442b0

| NEXTHIT D: D := the entry after the cursor; the cursor steps over it unless it is the terminator, so at
| the end of the list it keeps giving -1. Before the first query of the run the cursor is not set (zero):
| then it answers as PREVHIT does at the start of the list, -1, and the cursor stays.
	at	0x44276
R_044276:
	move.l	g_result_cursor(pc),d7
	beq.b	R_04428c
	movea.l	d7,a0
	move.w	(a0),d7
	bmi.b	1f
	addq.l	#2,g_result_cursor.l
1:	bra.w	R_0422ee

| PREVHIT D: D := the entry before the cursor, and the cursor steps back over it; at the start of the
| list (or before the first query of the run, while the cursor is not set) D := -1 and the cursor stays.
	at	0x4428c
R_04428c:
	movea.l	g_result_cursor.l,a0
	cmpa.l	#g_result_list,a0
	bhi.b	1f
	moveq	#-1,d7
	bra.w	R_0422ee
1:	move.w	-(a0),d7
	move.l	a0,g_result_cursor.l
	bra.w	R_0422ee

| FIRSTHIT D: the cursor to the start of the list, then as NEXTHIT.
	at	0x442b0
R_0442b0:
	move.l	#g_result_list,g_result_cursor.l
	bra.b	R_044276
