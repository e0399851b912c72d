| The collision query: the caller's probe zone, placed at the probe position, against the current zones
| of the other instances in the caller's room.
|
| A zone stands for its boxes: a box of bytes or of words is one box, a group stands for the boxes of its
| members in member order (a negative member skipped, a group member expanded in its place), and any
| other kind stands for none. The caller's boxes are placed at the probe with the caller's mirror; their
| masks play no part. The other's boxes are placed at its position with its mirror, and count only when
| their mask shares a bit with the probe mask. A box is reflected about its owner's x when mirrored, and
| both corners belong to it: boxes that only touch collide. The first overlapping pair ends the test of
| one instance; the first instance hit ends the walk, unless ALLHITS asked for every one.
|
| While the query runs, A6 is the caller, A3 walks the caller's zone, A1 is the other instance, A2 walks
| its zone and A4 holds its zone table. The tests answer in Z: clear for a hit.

| Collision query. In: A6 = the caller; the probe position, zone and mask; g_collect_all. Writes the
| handles hit in active-list order into g_result_list, at most RESULTS_MAX of them, ends the list with
| -1 and leaves the cursor just past it. Every register is kept; g_collect_all is left as it is.
	at	0x442bc
R_0442bc:
	movem.l	d0-d7/a0-a6,-(a7)
	move.l	#g_result_list,g_result_cursor.l
	tst.w	g_probe_zone.l
	bmi.w	4f
	movea.l	INST_RESOURCE(a6),a0
	adda.l	RES_SPRITE_BANK(a0),a0
	adda.l	BANK_ZONE_TABLE(a0),a0
	move.l	a0,g_self_zone_table.l
	movea.l	g_instance_table(pc),a5
	moveq	#0,d5
1:	movea.l	SLOT_INSTANCE(a5,d5.w),a1
	move.w	INST_ROOM(a1),d0
	cmp.w	INST_ROOM(a6),d0
	bne.b	3f
	move.w	INST_ZONE(a1),d0
	bmi.b	3f
	cmpa.l	a6,a1
	beq.b	3f
	movea.l	INST_RESOURCE(a1),a4
	adda.l	RES_SPRITE_BANK(a4),a4
	adda.l	BANK_ZONE_TABLE(a4),a4
	ext.l	d0
	add.l	d0,d0
	movea.l	a4,a2
	adda.w	0(a2,d0.l),a2
	movem.l	d5/a5,-(a7)
	move.w	g_probe_zone.l,d0
	ext.l	d0
	bsr.w	R_0443ae
	movem.l	(a7)+,d5/a5
	beq.b	3f
	movea.l	g_result_cursor.l,a2
	move.w	d5,(a2)+
	move.l	a2,g_result_cursor.l
	tst.b	g_collect_all.l
	beq.b	4f
	cmpa.l	#g_result_list+2*RESULTS_MAX,a2
	beq.b	4f
3:	move.w	SLOT_NEXT(a5,d5.w),d5
	bne.b	1b
4:	movea.l	g_result_cursor.l,a2
	move.w	#-1,(a2)+
	move.l	a2,g_result_cursor.l
	movem.l	(a7)+,d0-d7/a0-a6
	rts

| The members of a group of the caller's zone, A3 just past its kind word: each against the other's zone
| until one hits.
	at	0x44382
R_044382:
	moveq	#0,d1
	move.b	ZONE_GROUP_COUNT(a3),d1
	bra.b	2f
1:	move.w	(a3)+,d0
	bmi.b	2f
	ext.l	d0
	movem.l	d1/a2-a3,-(a7)
	bsr.b	R_0443ae
	movem.l	(a7)+,d1/a2-a3
	bne.b	3f
2:	dbra	d1,1b
	moveq	#0,d0
3:	rts

| Zone D0.l of the caller's table against the other's zone: a group through its members, anything else
| as one box or none.
	at	0x443ae
R_0443ae:
	movea.l	g_self_zone_table.l,a3
	add.l	d0,d0
	adda.w	0(a3,d0.l),a3
	move.w	(a3)+,d0
	bmi.b	R_044382

| A zone of the caller that is no group, A3 just past its kind word and Z set for a box of bytes, against
| the other's zone (A2): a box is placed at the probe with the caller's mirror into g_self_box, then the
| other's boxes are tested against it. Any other kind hits nothing.
R_0443be:
	beq.b	1f
	cmpi.b	#ZONE_WORD_BOX,-2(a3)
	beq.b	2f
	moveq	#0,d0
	rts
1:	addq.l	#2,a3
	move.b	(a3)+,d2
	ext.w	d2
	move.b	(a3)+,d3
	ext.w	d3
	move.b	(a3)+,d4
	ext.w	d4
	move.b	(a3)+,d5
	ext.w	d5
	move.b	(a3)+,d6
	ext.w	d6
	move.b	(a3),d7
	ext.w	d7
	bra.b	3f
2:	movem.w	2(a3),d2-d7
3:	tst.b	INST_MIRROR(a6)
	beq.b	4f
	neg.w	d2
	neg.w	d5
4:	add.w	g_probe_pos.l,d2
	add.w	g_probe_pos+2.l,d3
	add.w	g_probe_pos+4.l,d4
	add.w	d2,d5
	add.w	d3,d6
	add.w	d4,d7
	cmp.w	d2,d5
	bgt.b	5f
	exg	d2,d5
5:	cmp.w	d3,d6
	bgt.b	6f
	exg	d3,d6
6:	cmp.w	d4,d7
	bgt.b	7f
	exg	d4,d7
7:	movem.w	d2-d7,g_self_box.l
	move.w	(a2)+,d0
	bmi.w	E_04447a
	bra.w	E_0444b2

| A bare return; the pen's paste calls it as its last step.
	at	0x44478
R_044478:
	rts

| The members of a group of the other's zone, A2 just past its kind word: each against g_self_box until
| one hits.
E_04447a:
	moveq	#0,d1
	move.b	ZONE_GROUP_COUNT(a2),d1
	bra.b	2f
1:	move.w	(a2)+,d0
	bmi.b	2f
	ext.l	d0
	movem.l	d1/a2,-(a7)
	bsr.b	R_0444a6
	movem.l	(a7)+,d1/a2
	bne.b	3f
2:	dbra	d1,1b
	moveq	#0,d0
3:	rts

| Zone D0.l of the other's table (A4) against g_self_box.
	at	0x444a6
R_0444a6:
	add.l	d0,d0
	movea.l	a4,a2
	adda.w	0(a2,d0.l),a2
	move.w	(a2)+,d0
	bmi.b	E_04447a

| A zone of the other (A1) that is no group, A2 just past its kind word and Z set for a box of bytes: a
| box whose mask shares a bit with the probe mask is placed at the other's position with its mirror and
| tested against g_self_box one axis at a time, y, z, then x, each ordered only when it is reached.
| Answers D1.b = 1 and Z clear for an overlap, D1.b = 0 and Z set for none.
E_0444b2:
	beq.b	1f
	cmpi.b	#ZONE_WORD_BOX,-2(a2)
	bne.w	8f
	move.w	(a2)+,d0
	and.w	g_probe_mask.l,d0
	beq.w	8f
	movem.w	(a2),d2-d7
	bra.b	2f
1:	move.w	(a2)+,d0
	and.w	g_probe_mask.l,d0
	beq.b	8f
	move.b	(a2)+,d2
	ext.w	d2
	move.b	(a2)+,d3
	ext.w	d3
	move.b	(a2)+,d4
	ext.w	d4
	move.b	(a2)+,d5
	ext.w	d5
	move.b	(a2)+,d6
	ext.w	d6
	move.b	(a2),d7
	ext.w	d7
2:	tst.b	INST_MIRROR(a1)
	beq.b	3f
	neg.w	d2
	neg.w	d5
3:	add.w	INST_Y(a1),d3
	add.w	d3,d6
	cmp.w	d3,d6
	bgt.b	4f
	exg	d3,d6
4:	cmp.w	g_self_box+2.l,d6
	blt.b	8f
	cmp.w	g_self_box+8.l,d3
	bgt.b	8f
	add.w	INST_Z(a1),d4
	add.w	d4,d7
	cmp.w	d4,d7
	bgt.b	5f
	exg	d4,d7
5:	cmp.w	g_self_box+4.l,d7
	blt.b	8f
	cmp.w	g_self_box+10.l,d4
	bgt.b	8f
	add.w	INST_X(a1),d2
	add.w	d2,d5
	cmp.w	d2,d5
	bgt.b	6f
	exg	d2,d5
6:	cmp.w	g_self_box.l,d5
	blt.b	8f
	cmp.w	g_self_box+6.l,d2
	bgt.b	8f
	moveq	#1,d1
	rts
8:	moveq	#0,d1
	rts
