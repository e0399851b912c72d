| The instance searches. Each walks the active list of the instance table from handle 0, the master
| instance included, writes the handles it accepts into g_result_list, ends the list with -1, clears
| g_collect_all and goes on as FIRSTHIT: its destination receives the first entry and the cursor stands
| behind it. Without ALLHITS a search keeps one match: the first in list order, or the nearest; after it
| every match is listed, at most RESULTS_MAX of them.
|
| The FIND searches look in every room; the radius searches only in the searcher's room, within a radius
| and, for the AHEAD forms, inside the ball the forward test describes. While a search walks, A0 is the
| instance table, D1 the handle, A1 the candidate, A2 the next place in g_result_list and, for the radius
| searches, A3 the next place in g_distance_list (the script PC waits on the stack).

| FINDZONE E D: instances whose current zone passes the zone mask test with mask E.
	at	0x4463a
R_04463a:
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
	lea	g_result_list(pc),a2
	movea.l	g_instance_table(pc),a0
	moveq	#0,d1
1:	movea.l	SLOT_INSTANCE(a0,d1.w),a1
	bsr.w	R_0445aa
	beq.b	2f
	move.w	d1,(a2)+
	tst.b	g_collect_all.l
	beq.b	3f
	cmpa.l	#g_result_list+2*RESULTS_MAX,a2
	beq.b	3f
2:	move.w	SLOT_NEXT(a0,d1.w),d1
	bne.b	1b
3:	move.w	#-1,(a2)
	lea	statement_table(pc),a2
	clr.b	g_collect_all.l
	bra.w	R_0442b0

| FINDCLASS E D: instances other than the searcher that run the script of id E.
	at	0x44682
R_044682:
	bsr.w	R_045eba
	lea	g_result_list(pc),a2
	movea.l	g_instance_table(pc),a0
	moveq	#0,d1
1:	movea.l	SLOT_INSTANCE(a0,d1.w),a1
	cmp.w	INST_CLASS(a1),d7
	bne.b	2f
	cmpa.l	a6,a1
	beq.b	2f
	move.w	d1,(a2)+
	tst.b	g_collect_all.l
	beq.b	3f
	cmpa.l	#g_result_list+2*RESULTS_MAX,a2
	beq.b	3f
2:	move.w	SLOT_NEXT(a0,d1.w),d1
	bne.b	1b
3:	move.w	#-1,(a2)
	lea	statement_table(pc),a2
	clr.b	g_collect_all.l
	bra.w	R_0442b0

| FINDTYPE E D: instances other than the searcher whose type byte is the low byte of E.
	at	0x446c8
R_0446c8:
	bsr.w	R_045eba
	lea	g_result_list(pc),a2
	movea.l	g_instance_table(pc),a0
	moveq	#0,d1
1:	movea.l	SLOT_INSTANCE(a0,d1.w),a1
	cmp.b	INST_TYPE(a1),d7
	bne.b	2f
	cmpa.l	a6,a1
	beq.b	2f
	move.w	d1,(a2)+
	tst.b	g_collect_all.l
	beq.b	3f
	cmpa.l	#g_result_list+2*RESULTS_MAX,a2
	beq.b	3f
2:	move.w	SLOT_NEXT(a0,d1.w),d1
	bne.b	1b
3:	move.w	#-1,(a2)
	lea	statement_table(pc),a2
	clr.b	g_collect_all.l
	bra.w	R_0442b0

| FINDALL D: every instance after the master, the searcher included, in list order, ALLHITS or not.
	at	0x4470e
R_04470e:
	lea	g_result_list(pc),a2
	movea.l	g_instance_table(pc),a0
	moveq	#0,d1
	move.w	#RESULTS_MAX-1,d0
1:	move.w	SLOT_NEXT(a0,d1.w),d1
	beq.b	2f
	move.w	d1,(a2)+
	dbra	d0,1b
2:	move.w	#-1,(a2)
	lea	statement_table(pc),a2
	clr.b	g_collect_all.l
	bra.w	R_0442b0

| Sorts the entries written to g_distance_list (up to A3) and g_result_list together, ascending by
| distance, by exchange passes from the end until one pass exchanges nothing; entries of equal distance
| keep their order. A2 is just behind the result list's terminator. D0-D2, A0 and A1 change.
	at	0x4473a
R_04473a:
	cmpa.l	#g_distance_list+8,a3
	bcs.b	4f
1:	moveq	#0,d2
	movea.l	a3,a0
	lea	-2(a2),a1
2:	move.l	-(a0),d0
	subq.l	#2,a1
	cmp.l	-4(a0),d0
	bge.b	3f
	move.l	-4(a0),(a0)
	move.l	d0,-4(a0)
	move.w	(a1),d1
	move.w	-2(a1),(a1)
	move.w	d1,-2(a1)
	moveq	#1,d2
3:	cmpa.l	#g_distance_list+4,a0
	bne.b	2b
	tst.b	d2
	bne.b	1b
4:	rts

| NEAR E E D: instances of the searcher's room within radius E1 whose current zone passes the zone mask
| test with mask E2, nearest first. AHEAD joins it behind its operands.
	at	0x44786
R_044786:
	clr.b	g_cone_on.l
	bsr.w	R_045eba
	mulu.w	d7,d7
	move.l	d7,g_radius_sq.l
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
E_0447a2:
	move.l	a3,-(a7)
	lea	g_result_list(pc),a2
	lea	g_distance_list.l,a3
	tst.b	g_collect_all.l
	bne.b	1f
	move.l	#0x7fffffff,(a3)+
	move.w	#-1,(a2)+
1:	movea.l	g_instance_table(pc),a0
	moveq	#0,d1
2:	movea.l	SLOT_INSTANCE(a0,d1.w),a1
	move.w	INST_ROOM(a1),d0
	cmp.w	INST_ROOM(a6),d0
	bne.b	4f
	bsr.w	R_0445aa
	beq.b	4f
	bsr.w	R_044a6e
	beq.b	4f
	tst.b	g_collect_all.l
	beq.b	3f
	move.l	d0,(a3)+
	move.w	d1,(a2)+
	cmpa.l	#g_result_list+2*RESULTS_MAX,a2
	beq.b	5f
	bra.b	4f
3:	cmp.l	-4(a3),d0
	bge.b	4f
	move.l	d0,-4(a3)
	move.w	d1,-2(a2)
4:	move.w	SLOT_NEXT(a0,d1.w),d1
	bne.b	2b
5:	move.w	#-1,(a2)+
	tst.b	g_collect_all.l
	beq.b	6f
	bsr.w	R_04473a
6:	movea.l	(a7)+,a3
	lea	statement_table(pc),a2
	clr.b	g_collect_all.l
	bra.w	R_0442b0

| NEARCLASS E E D: instances of the searcher's room, other than the searcher, within radius E1 that run
| the script of id E2, nearest first. AHEADCLASS joins it behind its operands, with the class in D7.
	at	0x44830
R_044830:
	clr.b	g_cone_on.l
	bsr.w	R_045eba
	mulu.w	d7,d7
	move.l	d7,g_radius_sq.l
	bsr.w	R_045eba
E_044846:
	move.l	a3,-(a7)
	lea	g_result_list(pc),a2
	lea	g_distance_list.l,a3
	tst.b	g_collect_all.l
	bne.b	1f
	move.l	#0x7fffffff,(a3)+
	move.w	#-1,(a2)+
1:	movea.l	g_instance_table(pc),a0
	moveq	#0,d1
2:	movea.l	SLOT_INSTANCE(a0,d1.w),a1
	cmp.w	INST_CLASS(a1),d7
	bne.b	4f
	move.w	INST_ROOM(a1),d0
	cmp.w	INST_ROOM(a6),d0
	bne.b	4f
	cmpa.l	a6,a1
	beq.b	4f
	bsr.w	R_044a6e
	beq.b	4f
	tst.b	g_collect_all.l
	beq.b	3f
	move.l	d0,(a3)+
	move.w	d1,(a2)+
	cmpa.l	#g_result_list+2*RESULTS_MAX,a2
	beq.b	5f
	bra.b	4f
3:	cmp.l	-4(a3),d0
	bge.b	4f
	move.l	d0,-4(a3)
	move.w	d1,-2(a2)
4:	move.w	SLOT_NEXT(a0,d1.w),d1
	bne.b	2b
5:	move.w	#-1,(a2)+
	tst.b	g_collect_all.l
	beq.b	6f
	bsr.w	R_04473a
6:	movea.l	(a7)+,a3
	lea	statement_table(pc),a2
	clr.b	g_collect_all.l
	bra.w	R_0442b0

| NEARTYPE E E D: instances of the searcher's room, other than the searcher, within radius E1 whose type
| byte is the low byte of E2, nearest first. AHEADTYPE joins it behind its operands, with the type in D7.
	at	0x448d8
R_0448d8:
	clr.b	g_cone_on.l
	bsr.w	R_045eba
	mulu.w	d7,d7
	move.l	d7,g_radius_sq.l
	bsr.w	R_045eba
E_0448ee:
	move.l	a3,-(a7)
	lea	g_result_list(pc),a2
	lea	g_distance_list.l,a3
	tst.b	g_collect_all.l
	bne.b	1f
	move.l	#0x7fffffff,(a3)+
	move.w	#-1,(a2)+
1:	movea.l	g_instance_table(pc),a0
	moveq	#0,d1
2:	movea.l	SLOT_INSTANCE(a0,d1.w),a1
	cmp.b	INST_TYPE(a1),d7
	bne.b	4f
	move.w	INST_ROOM(a1),d0
	cmp.w	INST_ROOM(a6),d0
	bne.b	4f
	cmpa.l	a6,a1
	beq.b	4f
	bsr.w	R_044a6e
	beq.b	4f
	tst.b	g_collect_all.l
	beq.b	3f
	move.l	d0,(a3)+
	move.w	d1,(a2)+
	cmpa.l	#g_result_list+2*RESULTS_MAX,a2
	beq.b	5f
	bra.b	4f
3:	cmp.l	-4(a3),d0
	bge.b	4f
	move.l	d0,-4(a3)
	move.w	d1,-2(a2)
4:	move.w	SLOT_NEXT(a0,d1.w),d1
	bne.b	2b
5:	move.w	#-1,(a2)+
	tst.b	g_collect_all.l
	beq.b	6f
	bsr.w	R_04473a
6:	movea.l	(a7)+,a3
	lea	statement_table(pc),a2
	clr.b	g_collect_all.l
	bra.w	R_0442b0

| NEARONE E E D: the instance of handle E2, when it is in the searcher's room and within radius E1 (the
| searcher itself may be named). AHEADONE joins it behind its operands, with the handle in D7.
	at	0x44980
R_044980:
	clr.b	g_cone_on.l
	bsr.w	R_045eba
	mulu.w	d7,d7
	move.l	d7,g_radius_sq.l
	bsr.w	R_045eba
E_044996:
	lea	g_result_list(pc),a2
	movea.l	g_instance_table(pc),a0
	movea.l	SLOT_INSTANCE(a0,d7.w),a1
	move.w	INST_ROOM(a1),d0
	cmp.w	INST_ROOM(a6),d0
	bne.b	1f
	bsr.w	R_044a6e
	beq.b	1f
	move.w	d7,(a2)+
1:	move.w	#-1,(a2)
	lea	statement_table(pc),a2
	clr.b	g_collect_all.l
	bra.w	R_0442b0

| AHEAD E E E D: as NEAR with radius E1 and mask E3, where the forward test with factor E2 also holds.
	at	0x449d0
R_0449d0:
	move.b	#1,g_cone_on.l
	bsr.w	R_045eba
	mulu.w	d7,d7
	move.l	d7,g_radius_sq.l
	bsr.w	R_045eba
	move.w	d7,g_cone_factor.l
	bsr.w	R_045eba
	move.w	d7,g_probe_mask.l
	bra.w	E_0447a2

| AHEADCLASS E E E D: as NEARCLASS with radius E1 and class E3, and the forward test with factor E2.
	at	0x449fc
R_0449fc:
	move.b	#1,g_cone_on.l
	bsr.w	R_045eba
	mulu.w	d7,d7
	move.l	d7,g_radius_sq.l
	bsr.w	R_045eba
	move.w	d7,g_cone_factor.l
	bsr.w	R_045eba
	bra.w	E_044846

| AHEADTYPE E E E D: as NEARTYPE with radius E1 and type E3, and the forward test with factor E2.
	at	0x44a22
R_044a22:
	move.b	#1,g_cone_on.l
	bsr.w	R_045eba
	mulu.w	d7,d7
	move.l	d7,g_radius_sq.l
	bsr.w	R_045eba
	move.w	d7,g_cone_factor.l
	bsr.w	R_045eba
	bra.w	E_0448ee

| AHEADONE E E E D: as NEARONE with radius E1 and handle E3, and the forward test with factor E2.
	at	0x44a48
R_044a48:
	move.b	#1,g_cone_on.l
	bsr.w	R_045eba
	mulu.w	d7,d7
	move.l	d7,g_radius_sq.l
	bsr.w	R_045eba
	move.w	d7,g_cone_factor.l
	bsr.w	R_045eba
	bra.w	E_044996

| The distance and forward test of candidate A1 for the searcher A6. The squared distance d2 (a sum of
| 32-bit products of the 16-bit differences, wrapping) must not exceed g_radius_sq; with g_cone_on, also
| d2 <= (the low word of dot) * g_cone_factor, dot being the searcher's direction bytes times the
| differences: the candidate lies in the closed ball whose diameter runs from the searcher to the searcher
| plus k times its direction. All comparisons are signed. Answers Z clear with D0 = d2 for a candidate
| accepted, Z set for one rejected; every register but D0 is kept.
	at	0x44a6e
R_044a6e:
	movem.l	d1-d4,-(a7)
	move.w	INST_X(a1),d1
	sub.w	INST_X(a6),d1
	move.w	INST_Y(a1),d2
	sub.w	INST_Y(a6),d2
	move.w	INST_Z(a1),d3
	sub.w	INST_Z(a6),d3
	move.w	d1,d0
	muls.w	d0,d0
	move.w	d2,d4
	muls.w	d4,d4
	add.l	d4,d0
	move.w	d3,d4
	muls.w	d4,d4
	add.l	d4,d0
	cmp.l	g_radius_sq.l,d0
	bgt.b	2f
	tst.b	g_cone_on.l
	beq.b	1f
	bsr.w	R_044af6
	move.b	INST_DX(a6),d4
	ext.w	d4
	muls.w	d4,d1
	move.b	INST_DY(a6),d4
	ext.w	d4
	muls.w	d4,d2
	add.l	d2,d1
	move.b	INST_DZ(a6),d4
	ext.w	d4
	muls.w	d4,d3
	add.l	d3,d1
	muls.w	g_cone_factor.l,d1
	cmp.l	d1,d0
	bgt.b	2f
1:	moveq	#1,d4
	bra.b	3f
2:	moveq	#0,d4
3:	movem.l	(a7)+,d1-d4
	rts

| ALLHITS: the next collision or search statement of this turn lists every match.
	at	0x44aec
R_044aec:
	move.b	#1,g_collect_all.l
	rts

| Returns at once: the forward test calls it before its arithmetic.
	at	0x44af6
R_044af6:
	rts
