| Motion: the statements that set and change the running instance's position, step it along its
| direction, move it by a zone point, and set its direction from an entry of its direction table.
|
| Positions are words that wrap around; nothing bounds them. A change reaches the instance's sprite nodes
| after its run, when the scheduler moves its nodes by the way it went.

| SETPOS E E E: x, y, z := E1, E2, E3, each stored as soon as it is evaluated, so that a later operand
| reading the instance's own position sees the coordinates already set.
	at	0x4337a
R_04337a:
	bsr.w	R_045eba
	move.w	d7,INST_X(a6)
	bsr.w	R_045eba
	move.w	d7,INST_Y(a6)
	bsr.w	R_045eba
	move.w	d7,INST_Z(a6)
	rts

| MOVEPOS E E E: x, y, z += E1, E2, E3, each added as soon as it is evaluated.
	at	0x43394
R_043394:
	bsr.w	R_045eba
	add.w	d7,INST_X(a6)
	bsr.w	R_045eba
	add.w	d7,INST_Y(a6)
	bsr.w	R_045eba
	add.w	d7,INST_Z(a6)
	rts

| STEP: the position moves by the direction bytes, sign-extended.
	at	0x433ae
R_0433ae:
	move.b	INST_DX(a6),d0
	ext.w	d0
	add.w	d0,INST_X(a6)
	move.b	INST_DY(a6),d0
	ext.w	d0
	add.w	d0,INST_Y(a6)
	move.b	INST_DZ(a6),d0
	ext.w	d0
	add.w	d0,INST_Z(a6)
	rts

| MOVEBYZONE E: the position moves by the point of zone E of the instance's own bank.
	at	0x433ce
R_0433ce:
	bsr.w	R_043f78
	add.w	d0,INST_X(a6)
	add.w	d1,INST_Y(a6)
	add.w	d2,INST_Z(a6)
	rts

| SETDIR E: the direction := entry E of the instance's direction table: the built-in one while its table
| offset (-$20) is 0, else the one at that signed offset inside its own resource. The entry's offset is
| 3 * E in 16 bits, taken as signed; the chosen index (+$08) stays as it was.
	at	0x4341a
R_04341a:
	bsr.w	R_045eba
	lea	g_builtin_directions+1(pc),a0
	move.w	INST_DIR_TABLE(a6),d0
	beq.b	1f
	movea.l	INST_RESOURCE(a6),a0
	lea	1(a0,d0.w),a0
1:	move.w	d7,d0
	add.w	d0,d0
	add.w	d7,d0
	adda.w	d0,a0
	move.b	(a0)+,INST_DX(a6)
	move.b	(a0)+,INST_DY(a6)
	move.b	(a0),INST_DZ(a6)
	rts
