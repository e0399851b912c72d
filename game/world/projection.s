| Projection: how one sprite node is shown through its View. The node's world position, taken relative
| to the camera, goes through the View's transform (a rotation by the axis rows, or an oblique mapping),
| then, with perspective, is scaled by the depth and picks a size level; the View's shift and centre make
| it a screen point, one alias step may move it and change the frame, x may be snapped to a coarser grid,
| and the point becomes the top-left pixel of the frame centred on it. All of it in 16-bit words, with
| one signed division per coordinate under perspective.

| A1 = g_node_table, D1 = a node: fills g_projection with the frame to draw, its top-left pixel, the depth
| and the mirror flags. Changes D0 and the flags only.
	at	0x43082
R_043082:
	movem.l	d2-d7/a0/a2,-(a7)
	movea.l	g_master_instance.l,a2
	adda.w	NODE_VIEW(a1,d1.w),a2
	move.b	NODE_NEW_HANDLE(a1,d1.w),g_projection+PROJ_MIRROR.l
	move.w	NODE_WX(a1,d1.w),d4
	sub.w	VIEW_CAMERA(a2),d4
	move.w	NODE_WY(a1,d1.w),d5
	sub.w	VIEW_CAMERA+2(a2),d5
	move.w	NODE_WZ(a1,d1.w),d6
	sub.w	VIEW_CAMERA+4(a2),d6
	movea.l	a2,a0
	bsr.w	R_0431d6
| D4, D5, D6 = X, Y and the depth D. The size level L waits in D7.
	moveq	#0,d7
	move.b	VIEW_PERSP_SHIFT(a2),d0
	bmi.b	3f
	tst.b	NODE_LEVEL_SHIFT(a1,d1.w)
	bmi.b	3f
| Perspective: X and Y shifted left as longs and divided by the depth (never 0); a quotient too large
| for a word leaves the division's dividend, the low word of the shifted value.
	ext.l	d4
	asl.l	d0,d4
	ext.l	d5
	asl.l	d0,d5
	tst.w	d6
	bne.b	1f
	moveq	#1,d6
1:	divs.w	d6,d4
	divs.w	d6,d5
| The size level: the depth shifted right by the node's level shift, plus its bias; 0 when negative, else
| at most the View's highest level (as unsigned words: a negative highest level clamps nothing).
	move.b	NODE_LEVEL_SHIFT(a1,d1.w),d0
	move.w	d6,d7
	asr.w	d0,d7
	move.b	NODE_LEVEL_BIAS(a1,d1.w),d0
	ext.w	d0
	add.w	d0,d7
	bpl.b	2f
	moveq	#0,d7
	bra.b	3f
2:	move.b	VIEW_MAX_LEVEL(a2),d0
	ext.w	d0
	cmp.w	d0,d7
	bls.b	3f
	move.w	d0,d7
| The View's output shift and centre.
3:	move.b	VIEW_OUT_SHIFT(a2),d0
	asr.w	d0,d4
	add.w	VIEW_CENTRE_X(a2),d4
	asr.w	d0,d5
	add.w	VIEW_CENTRE_Y(a2),d5
| The frame table entry of level L (D2) and its frame header (A0).
	move.l	NODE_NEW_HANDLE(a1,d1.w),d2
	andi.l	#0x00ffffff,d2
	add.w	d7,d7
	add.w	d7,d7
	movea.w	d7,a0
	adda.l	d2,a0
	move.l	a0,d2
	adda.l	(a0),a0
| One alias step: the point moves by the alias offset (x the other way when mirrored), the mirror may
| toggle, and the entry moves by the alias's frame delta. The frame it leads to is used as it is.
	cmpi.b	#FRAME_ALIAS,FRAME_KIND(a0)
	bne.b	5f
	move.w	ALIAS_DX(a0),d0
	tst.b	NODE_NEW_HANDLE(a1,d1.w)
	beq.b	4f
	neg.w	d0
4:	add.w	d0,d4
	add.w	ALIAS_DY(a0),d5
	tst.b	ALIAS_MIRROR(a0)
	beq.b	6f
	bchg	#0,g_projection+PROJ_MIRROR.l
6:	move.w	ALIAS_DELTA(a0),d0
	add.w	d0,d0
	add.w	d0,d0
	movea.w	d0,a0
	adda.l	d2,a0
	move.l	a0,d2
	adda.l	(a0),a0
5:	move.l	d2,g_projection+PROJ_HANDLE.l
| Snapping of x: the low s bits cleared, s the node's snap shift; above the snap level (when that is not
| negative) s shrinks with the level, s x (L - snap level) / (highest level - snap level).
	move.b	NODE_SNAP_SHIFT(a1,d1.w),d0
	beq.b	8f
	ext.w	d0
	move.b	NODE_SNAP_LEVEL(a1,d1.w),d3
	bmi.b	7f
	lsr.w	#2,d7
	cmp.b	d3,d7
	bls.b	7f
	move.b	VIEW_MAX_LEVEL(a2),d2
	sub.b	d3,d2
	ext.w	d2
	ble.b	7f
	sub.b	d3,d7
	ext.w	d7
	mulu.w	d7,d0
	divu.w	d2,d0
7:	lsr.w	d0,d4
	lsl.w	d0,d4
| The top-left pixel of the frame centred on the point.
8:	move.w	FRAME_WIDTH(a0),d0
	lsr.w	#1,d0
	sub.w	d0,d4
	move.w	FRAME_HEIGHT(a0),d0
	lsr.w	#1,d0
	sub.w	d0,d5
	move.w	d4,g_projection+PROJ_X.l
	move.w	d5,g_projection+PROJ_Y.l
	move.w	d6,g_projection+PROJ_DEPTH.l
	movem.l	(a7)+,d2-d7/a0/a2
	rts

| The oblique mapping, reached from R_0431d6 by a branch: X stays, Y := y times the middle byte of axis
| row B, minus z, and the depth is y. Its rts returns behind R_043082's call of R_0431d6.
	.org	0x431c6
E_0431c6:
	move.b	VIEW_AXIS_B+1(a0),d0
	ext.w	d0
	muls.w	d5,d0
	sub.w	d6,d0
	move.w	d5,d6
	move.w	d0,d5
	rts

| A0 = a View, D4, D5, D6 = x, y, z from the camera: D4, D5, D6 := X, Y and the depth. With mode bit 7
| the axis rows rotate the point (X = A.v, Y = B.v, depth = C.v, each product's low word summed), else
| the oblique mapping runs. The rotation keeps D0-D3.
R_0431d6:
	tst.b	VIEW_MODE(a0)
	bpl.b	E_0431c6
	movem.l	d0-d3,-(a7)
	move.b	VIEW_AXIS_A(a0),d0
	ext.w	d0
	muls.w	d4,d0
	move.b	VIEW_AXIS_A+1(a0),d1
	ext.w	d1
	muls.w	d5,d1
	add.w	d1,d0
	move.b	VIEW_AXIS_A+2(a0),d1
	ext.w	d1
	muls.w	d6,d1
	add.w	d1,d0
	move.b	VIEW_AXIS_B(a0),d2
	ext.w	d2
	muls.w	d4,d2
	move.b	VIEW_AXIS_B+1(a0),d1
	ext.w	d1
	muls.w	d5,d1
	add.w	d1,d2
	move.b	VIEW_AXIS_B+2(a0),d1
	ext.w	d1
	muls.w	d6,d1
	add.w	d1,d2
	move.b	VIEW_AXIS_C(a0),d3
	ext.w	d3
	muls.w	d4,d3
	move.b	VIEW_AXIS_C+1(a0),d1
	ext.w	d1
	muls.w	d5,d1
	add.w	d1,d3
	move.b	VIEW_AXIS_C+2(a0),d1
	ext.w	d1
	muls.w	d6,d1
	add.w	d1,d3
	move.w	d0,d4
	move.w	d2,d5
	move.w	d3,d6
	movem.l	(a7)+,d0-d3
	rts

| A bare return; nothing live calls it.
R_043240:
	rts
