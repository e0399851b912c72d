| Zones: the lookup of a zone in an instance's own sprite bank, the statements that set the instance's
| current zone, and the zone point, the reference point of a zone that SPAWNAT, MOVEBYZONE, HITPT and
| HITPTZ offset positions by.
|
| Zones are always those of the instance's own bank, reached through its resource; no zone number is
| checked against the table.

| Zone lookup. In: A6 = an instance, D7.w = a zone number. Out: A0 = that zone; D7.w doubled.
	at	0x43f34
R_043f34:
	movea.l	INST_RESOURCE(a6),a0
	adda.l	RES_SPRITE_BANK(a0),a0
	adda.l	BANK_ZONE_TABLE(a0),a0
	add.w	d7,d7
	adda.w	0(a0,d7.w),a0
	rts

| SETZONE E: the current zone := E; a negative zone is none.
	at	0x43f52
R_043f52:
	bsr.w	R_045eba
	move.w	d7,INST_ZONE(a6)
	rts

| NOZONE: the instance has no current zone.
	at	0x43f66
R_043f66:
	move.w	#-1,INST_ZONE(a6)
	rts

| SETZONE E, the second statement code for it.
	at	0x43f6e
R_043f6e:
	bsr.w	R_045eba
	move.w	d7,INST_ZONE(a6)
	rts

| Zone point. In: A3 at a zone-number operand, A6 = the instance whose zone is meant. Evaluates the
| operand and answers the zone's reference point in the low words of D0, D1, D2: a point's coordinates,
| or a box's corner plus half its extent on each axis (the half an arithmetic shift, so rounded down).
| The kind is read by its high byte alone: 0 a box of bytes, 1 a box of words, a negative one a group,
| which has no point and stops the game; anything else is a point. x is negated for a mirrored instance
| whose resource format is MIRRORED_POINTS_FORMAT or more. Leaves A0 at the zone and D7.w twice its
| number; D3 is kept.
	at	0x43f78
R_043f78:
	bsr.w	R_045eba
	bsr.w	R_043f34
	move.b	ZONE_KIND(a0),d0
	bmi.b	4f
	beq.b	3f
	subq.b	#ZONE_WORD_BOX,d0
	beq.b	2f
	movem.w	2(a0),d0-d2
	bra.b	5f
2:	movem.l	d3/a0,-(a7)
	addq.l	#4,a0
	movem.w	(a0)+,d0-d2
	move.w	(a0)+,d3
	asr.w	#1,d3
	add.w	d3,d0
	move.w	(a0)+,d3
	asr.w	#1,d3
	add.w	d3,d1
	move.w	(a0),d3
	asr.w	#1,d3
	add.w	d3,d2
	movem.l	(a7)+,d3/a0
	bra.b	5f
3:	movem.l	d3/a0,-(a7)
	addq.l	#4,a0
	move.b	(a0)+,d0
	ext.w	d0
	move.b	(a0)+,d1
	ext.w	d1
	move.b	(a0)+,d2
	ext.w	d2
	move.b	(a0)+,d3
	ext.w	d3
	asr.w	#1,d3
	add.w	d3,d0
	move.b	(a0)+,d3
	ext.w	d3
	asr.w	#1,d3
	add.w	d3,d1
	move.b	(a0),d3
	ext.w	d3
	asr.w	#1,d3
	add.w	d3,d2
	movem.l	(a7)+,d3/a0
5:	tst.b	INST_MIRROR(a6)
	beq.b	6f
	cmpi.b	#MIRRORED_POINTS_FORMAT,INST_FORMAT(a6)
	blt.b	6f
	neg.w	d0
6:	rts
4:	move.w	#FATAL_ZONE_GROUP,d0
	jsr	R_047848.l
