| Facing: FACETO and FACEAWAY choose the entry of the instance's direction table that points most towards
| or most away from another instance, by the dot product of each entry with the line to it. The products
| are not divided by the entries' lengths, and on equal products the lowest index stays. The chosen index
| goes to +$08 and the entry's bytes to the direction.

| In: D7.w = the other instance's handle, A6 = the instance. D1, D2, D3 := the other's x, y, z minus the
| own (16-bit differences); A0 := entry 0 of the instance's table, D7.w := its last index N, also stored
| in +$08. D0 and D4-D6 are untouched.
	at	0x45d7a
R_045d7a:
	movea.l	g_instance_table(pc),a0
	movea.l	SLOT_INSTANCE(a0,d7.w),a0
	move.w	(a0)+,d1
	sub.w	INST_X(a6),d1
	move.w	(a0)+,d2
	sub.w	INST_Y(a6),d2
	move.w	(a0),d3
	sub.w	INST_Z(a6),d3
	lea	g_builtin_directions(pc),a0
	move.w	INST_DIR_TABLE(a6),d7
	beq.b	1f
	movea.l	INST_RESOURCE(a6),a0
	adda.w	d7,a0
1:	moveq	#0,d7
	move.b	(a0)+,d7
	move.b	d7,INST_DIR_INDEX(a6)
	rts

| D4 := the dot product of entry A0 with D1-D3: each signed byte times the difference's word, summed in
| 32 bits; a zero component is skipped. D0 changes; A0 and D1-D3 are kept.
	at	0x45db8
R_045db8:
	moveq	#0,d4
	move.b	(a0),d0
	beq.b	1f
	ext.w	d0
	muls.w	d1,d0
	move.l	d0,d4
1:	move.b	1(a0),d0
	beq.b	2f
	ext.w	d0
	muls.w	d2,d0
	add.l	d0,d4
2:	move.b	2(a0),d0
	beq.b	3f
	ext.w	d0
	muls.w	d3,d0
	add.l	d0,d4
3:	rts

| The built-in direction table: N = 25; the eight directions of the x-y plane in steps of 45 degrees
| from +x towards +y, the same eight rising, straight up, the same eight falling, and straight down.
	at	0x45de2
g_builtin_directions:
	.byte	25
	.byte	1, 0, 0,	1, 1, 0,	0, 1, 0,	-1, 1, 0
	.byte	-1, 0, 0,	-1, -1, 0,	0, -1, 0,	1, -1, 0
	.byte	1, 0, 1,	1, 1, 1,	0, 1, 1,	-1, 1, 1
	.byte	-1, 0, 1,	-1, -1, 1,	0, -1, 1,	1, -1, 1
	.byte	0, 0, 1
	.byte	1, 0, -1,	1, 1, -1,	0, 1, -1,	-1, 1, -1
	.byte	-1, 0, -1,	-1, -1, -1,	0, -1, -1,	1, -1, -1
	.byte	0, 0, -1
	.byte	0			| pad to the next word

| FACETO E: the direction := the entry of the greatest dot product with the way to instance E; E = -1
| changes nothing.
	at	0x45e32
R_045e32:
	bsr.w	R_045eba
	cmpi.w	#-1,d7
	beq.w	E_045e7a
	bsr.w	R_045d7a
	movem.l	d4-d6,-(a7)
	move.l	#0x80000000,d5
1:	bsr.w	R_045db8
	cmp.l	d5,d4
	ble.b	2f
	move.l	d4,d5
	movea.l	a0,a1
	move.b	d7,d6
2:	lea	3(a0),a0
	dbra	d7,1b
| Both facings end here: the counter kept at the chosen entry, N minus its index, turns the N in +$08
| into the index; the chosen entry becomes the direction.
E_045e62:
	sub.b	d6,INST_DIR_INDEX(a6)
	movem.l	(a7)+,d4-d6
	move.b	(a1),INST_DX(a6)
	move.b	1(a1),INST_DY(a6)
	move.b	2(a1),INST_DZ(a6)
E_045e7a:
	rts

| FACEAWAY E: the direction := the entry of the least dot product with the way to instance E; E = -1
| changes nothing.
R_045e7c:
	bsr.w	R_045eba
	cmpi.w	#-1,d7
	beq.b	E_045e7a
	bsr.w	R_045d7a
	movem.l	d4-d6,-(a7)
	move.l	#0x7fffffff,d5
1:	bsr.w	R_045db8
	cmp.l	d5,d4
	bge.b	2f
	move.l	d4,d5
	movea.l	a0,a1
	move.b	d7,d6
2:	lea	3(a0),a0
	dbra	d7,1b
	bra.b	E_045e62
