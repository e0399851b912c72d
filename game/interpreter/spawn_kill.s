| The statements that make and end instances: SPAWNAT, SPAWN and KILL.
|
| SPAWN w16 D: an instance of the resource with id w16 is created and linked right after the running
| instance, so that it runs later in this same pass; D receives its handle, or -1 when no resource has that
| id. The child stands where its parent stands, plus the placement offset g_probe_pos, which SPAWN clears
| and SPAWNAT fills with a zone's point; it takes its parent's direction steps, View and tag, its parent's
| handle as its parent, and its own handle as its redraw group.

	at	0x42782
| SPAWNAT E w16 D: the zone E of the running instance gives the point the child is placed at, then as
| SPAWN from the id on.
R_042782:
	movem.l	d4,-(a7)
	bsr.w	0x43f78				| the zone point: D0, D1, D2 = x, y, z
	movem.w	d0-d2,g_probe_pos.l
	bra.b	E_0427aa

| SPAWN w16 D.
R_042794:
	movem.l	d4,-(a7)
	clr.w	g_probe_pos.l
	clr.w	g_probe_pos+2.l
	clr.w	g_probe_pos+4.l
E_0427aa:
	move.b	(a3)+,d2			| the id, high byte first
	lsl.w	#8,d2
	move.b	(a3)+,d2
	moveq	#-1,d7
	jsr	R_047198.l
	bne.b	1f
	jsr	R_0472e2.l			| A0 = the child's variables, D1 = its handle
	move.w	d1,d7
	move.l	(a6),(a0)			| x and y
	move.l	4(a6),4(a0)			| z and room
	move.b	9(a6),9(a0)			| the direction steps dx, dy and dz
	move.w	10(a6),10(a0)
	move.w	d5,INST_PARENT(a0)
	lea	g_probe_pos.l,a1
	move.w	(a1)+,d0
	add.w	d0,(a0)
	move.w	(a1)+,d0
	add.w	d0,2(a0)
	move.w	(a1),d0
	add.w	d0,4(a0)
	move.w	INST_VIEW(a6),INST_VIEW(a0)
	move.w	INST_TAG(a6),INST_TAG(a0)
	move.w	d1,INST_GROUP(a0)
1:	movem.l	(a7)+,d4
	jmp	R_0422ee.l			| D := D7, and back to the statement loop
	.org	0x4281e				| the rest of the stretch

| KILL E: a handle of zero or more is killed (a free slot stays as it is); a negative one does nothing.
| The running instance's own handle ends its turn at once, as END does.
R_04281e:
	bsr.w	R_045eb8
	move.w	d7,d0
	bmi.b	1f
	jmp	R_0473f8.l
1:	rts
