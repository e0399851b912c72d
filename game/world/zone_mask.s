| The zone mask test of the searches FINDZONE, NEAR and AHEAD: whether a candidate's current zone shares
| a bit with g_probe_mask. It looks at no position and no room. The word it tests is the one right after
| a zone's kind word, whatever the kind (a box's mask, a point's x); a group passes when one of its
| members does, a negative member skipped, a group member taken in its place.

| In: A1 = the candidate, A6 = the caller. Z clear = the candidate is not the caller, has a current zone,
| and that zone passes. D0 changes; D1, A0, A1, A2 and A4 are kept.
	at	0x445aa
R_0445aa:
	move.w	INST_ZONE(a1),d0
	bmi.b	8f
	cmpa.l	a6,a1
	beq.b	9f
	movem.l	d1/a0-a2/a4,-(a7)
	movea.l	INST_RESOURCE(a1),a4
	adda.l	RES_SPRITE_BANK(a4),a4
	adda.l	BANK_ZONE_TABLE(a4),a4
	ext.l	d0
	add.l	d0,d0
	movea.l	a4,a2
	adda.w	0(a2,d0.l),a2
	move.w	(a2)+,d0
	bmi.b	1f
	bsr.b	R_044630
	bra.b	2f
1:	bsr.b	R_0445f8
2:	movem.l	(a7)+,d1/a0-a2/a4
9:	rts
8:	moveq	#0,d0
	rts

| The members of a group, A2 just past its kind word, A4 its zone table: until one passes.
	at	0x445f8
R_0445f8:
	moveq	#0,d1
	move.b	ZONE_GROUP_COUNT(a2),d1
	bra.b	2f
1:	move.w	(a2)+,d0
	bmi.b	2f
	ext.l	d0
	movem.l	d1/a2,-(a7)
	bsr.b	R_044624
	movem.l	(a7)+,d1/a2
	bne.b	3f
2:	dbra	d1,1b
	moveq	#0,d0
3:	rts

| Zone D0.l of the table A4: a group through its members, anything else by the word after its kind.
	at	0x44624
R_044624:
	add.l	d0,d0
	movea.l	a4,a2
	adda.w	0(a2,d0.l),a2
	move.w	(a2)+,d0
	bmi.b	R_0445f8

| A2 at the word after a kind word: D0 := that word AND g_probe_mask, A2 past it; Z clear = pass.
R_044630:
	move.w	(a2)+,d0
	and.w	g_probe_mask.l,d0
	rts
