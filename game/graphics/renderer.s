| The frame renderer, run once after every pass of the scheduler: it paces the frames on the vertical
| blank, brings every View of the active list up to date, handles the overlay and, double-buffered,
| shows the new picture by exchanging the display buffers.
|
| A View is updated by regions: every node whose state says that it changed is projected, sorted again
| into the View's draw chain (its painter's order) and the screen region its change touched is redrawn
| across all Views (the region routines that follow this file). A View in full-redraw mode instead
| redraws its whole box every frame. Single-buffered, every redrawn region is copied at once from the
| bitmap being drawn into the one on show; double-buffered, it is listed, and at the start of the next
| frame the listed regions are copied from the new front into the new back, so that both agree.
|
| Node states as the renderer reads them: 0 shown, 2 changed, $FF new, 1 released (erase, then free);
| the overlay node alone may be $FE, hidden.

| Keeps every register but the low byte of D0, which is left holding g_frame_period.
	at	0x43500
R_043500:
	tst.b	g_double_buffer.l
	beq.b	1f
	jsr	R_040850.l			| until the copper shows the buffer made the front last time
1:	move.b	g_frame_period.l,d0
2:	cmp.b	g_vblank_count.l,d0		| while the period is more than the blanks counted
	bhi.b	2b
	movem.l	d0-d7/a0-a6,-(a7)
	clr.b	g_vblank_count.l
	tst.b	g_double_buffer.l
	beq.b	3f
	jsr	R_043c3c.l			| the regions of the last frame, front to back
	move.l	#g_rect_list,g_rect_list_ptr.l
| Every View of the active list, hidden ones included, in list order.
3:	move.w	g_active_views.l,d0
	beq.b	5f
4:	movea.l	g_master_instance.l,a2
	adda.w	d0,a2
	move.w	VIEW_ANCHOR(a2),d3
	jsr	R_043690.l
	move.w	VIEW_NEXT(a2),d0
	bne.b	4b
5:	clr.b	g_force_reproject.l
	tst.b	g_overlay_on.l
	beq.b	7f
	tst.b	g_double_buffer.l
	bne.w	8f
| The overlay, single-buffered: its redraws are clipped to the whole screen and go through the region
| routine with A2 still the last View of the list (with no View, as A2 came in), whose hidden and
| no-flush bits they follow. Each state's handler ends at E_0435c4.
	movem.l	d0-d7/a0-a6,-(a7)
	movea.l	g_node_table.l,a1
	move.w	g_overlay_node.l,d1
	move.w	g_screen_anchor.l,d3
	clr.b	g_region_valid.l
	move.b	NODE_STATE(a1,d1.w),d0
	cmpi.b	#NODE_NEW,d0
	beq.w	E_043a3e
	cmpi.b	#NODE_CHANGED,d0
	beq.w	E_043a56
	cmpi.b	#NODE_RELEASED,d0
	beq.w	E_043a84
	bra.b	E_0435c4			| shown, hidden or anything else: nothing
	.org	0x435c4
E_0435c4:
	movem.l	(a7)+,d0-d7/a0-a6
| The end of a frame: double-buffered, the drawn buffer becomes the front and the copper list is
| pointed at it.
7:	tst.b	g_double_buffer.l
	beq.b	6f
	move.l	g_front_planes.l,d0
	move.l	g_back_planes.l,g_front_planes.l
	move.l	d0,g_back_planes.l
	jsr	R_04085c.l
6:	movem.l	(a7)+,d0-d7/a0-a6
	rts
| The overlay, double-buffered: while it is shown it is drawn into every back buffer after all Views,
| at its pending place with its pending frame, and stays changed; hiding it only stops the drawing.
8:	movea.l	g_node_table.l,a0
	adda.w	g_overlay_node.l,a0
	move.b	NODE_STATE(a0),d0
	beq.b	7b				| shown
	cmpi.b	#NODE_HIDDEN,d0
	beq.b	7b
	cmpi.b	#NODE_RELEASED,d0
	bne.b	9f
	move.b	#NODE_HIDDEN,NODE_STATE(a0)
	bra.b	7b
9:	move.b	#NODE_CHANGED,NODE_STATE(a0)
	move.l	NODE_NEW_HANDLE(a0),NODE_HANDLE(a0)
	move.l	NODE_WX(a0),NODE_SX(a0)		| sx, sy := wx, wy
	move.w	NODE_WZ(a0),NODE_DEPTH(a0)
	move.l	g_screen_box.l,g_clip_window.l
	move.l	(g_screen_box+BOX_X2).l,(g_clip_window+BOX_X2).l
	jsr	R_04abde.l
	bra.b	7b

| The update of one View: A2 = the View, D3 = its anchor node. Keeps every register.
	at	0x43690
R_043690:
	movem.l	d0-d7/a0-a6,-(a7)
	movea.l	g_node_table.l,a1
	tst.b	g_force_reproject.l
	bne.w	1f
	btst	#VIEW_CHANGED_BIT,(a2)		| the flags byte
	beq.b	2f
1:	jsr	R_0434ce.l			| the camera step; every shown node becomes changed
2:	btst	#MODE_FULL_REDRAW_BIT,VIEW_MODE(a2)
	bne.w	20f
| The incremental walk of the draw chain: D2 the predecessor, D1 the node. After each case the walk
| goes on from the predecessor (E_0436bc); a node sorted in right behind it is then met again, shown,
| and passed.
	move.w	d3,d2
E_0436bc:
	move.w	d2,d1
3:	move.w	d1,d2
	move.w	NODE_DRAW_NEXT(a1,d2.w),d1
	beq.w	9f
	clr.b	g_region_valid.l
	move.b	NODE_STATE(a1,d1.w),d0
	beq.b	3b				| shown: nothing to do
	cmpi.b	#NODE_CHANGED,d0
	beq.w	E_0438d0
	cmpi.b	#NODE_NEW,d0
	beq.w	E_0438ba
	bra.w	E_0438ec			| released
9:	movem.l	(a7)+,d0-d7/a0-a6
	rts

| The projection into node D1: its frame, top-left pixel and depth, then its mirror flags as the top
| byte of the frame handle. Changes A0.
31:	lea	g_projection.l,a0
	move.l	(a0)+,NODE_HANDLE(a1,d1.w)
	move.l	(a0)+,NODE_SX(a1,d1.w)
	move.w	(a0)+,NODE_DEPTH(a1,d1.w)
	move.b	(a0),NODE_HANDLE(a1,d1.w)
	rts
| Node D1 (predecessor D2) out of the chain, the projection copied into it, and sorted in again.
30:	move.w	NODE_DRAW_NEXT(a1,d1.w),NODE_DRAW_NEXT(a1,d2.w)
	bsr.b	31b
	jmp	R_043a92.l

| An ungrouped changed node (from E_043886): projected; when its old and new box overlap, one redraw of
| their union, else a redraw of the old box without the node and one of the new box with it.
10:	jsr	R_043082.l
	jsr	R_043d2a.l
	beq.b	11f
	bsr.b	30b				| overlap: unlink, take the projection, sort in
	jsr	R_043af4.l
	bra.b	E_0436bc
11:	move.w	NODE_DRAW_NEXT(a1,d1.w),NODE_DRAW_NEXT(a1,d2.w)
	jsr	R_043af4.l			| the old box, the node out of the chain
	bsr.b	31b
	jsr	R_043a92.l
	jsr	R_043af4.l			| the new box
	bra.w	E_0436bc

| Full redraw: the region is the View box as it stands (not widened), cut to the bitmap, cleared unless
| the View keeps its background; every changed or new node is projected and sorted in, every released
| one freed; then every visible View is drawn over the region, which single-buffered goes to the
| display. A box wholly off the screen leaves an empty region, which is neither cleared, drawn nor
| copied.
20:	movem.w	VIEW_LEFT(a2),d4-d7		| left, top, width, height
	add.w	d4,d6				| x2
	add.w	d5,d7				| y2
	jsr	E_043ee0.l			| the part on the bitmap
	movem.w	d4-d7,g_region.l
	sub.w	d4,d6
	addq.w	#1,d6
	lsr.w	#2,d6
	move.w	d6,(g_region+REGION_WIDTH4).l
	btst	#MODE_NO_CLEAR_BIT,VIEW_MODE(a2)
	bne.b	21f
	jsr	R_049e32.l
21:	move.w	d3,d1
22:	move.w	d1,d2
	move.w	NODE_DRAW_NEXT(a1,d2.w),d1
	beq.b	24f
	move.b	NODE_STATE(a1,d1.w),d0
	beq.b	22b
	cmpi.b	#NODE_RELEASED,d0
	bne.b	23f
	move.w	NODE_DRAW_NEXT(a1,d1.w),NODE_DRAW_NEXT(a1,d2.w)
	move.w	g_node_free.l,NODE_NEXT(a1,d1.w)
	move.w	d1,g_node_free.l
	move.w	d2,d1
	bra.b	22b
23:	jsr	R_043082.l
	bsr.w	30b
	move.w	d2,d1
	bra.b	22b
24:	moveq	#0,d7				| no clear: the region was cleared once above
	jsr	E_043b64.l
	tst.b	g_double_buffer.l
	bne.w	9b
	jsr	R_049d48.l
	bra.w	9b

| The ungrouped changed case, reached from E_0438d0 once the redraw box is emptied: the registers saved
| there come back, and the case runs in the walk above.
	.org	0x43886
E_043886:
	movem.l	(a7)+,d1/d2/d4
	bra.w	10b

| The cases of a node that is not shown, entered by the walk with D1 = the node and D2 its predecessor.
| Each saves D1, D2 and D4, empties the redraw box and treats the node by its state; a node of a redraw
| group then scans the rest of the chain for the other changed members of its group (E_04396c), and one
| redraw of the collected box ends the case (E_0438fe). The walk goes on from the predecessor.
	at	0x4389c
R_04389c:
	tst.w	d4
	bpl.w	E_04396c			| a member of a group
	bra.b	E_0438fe
	.org	0x438ba
E_0438ba:					| new: sorted into place, its new box collected
	movem.l	d1/d2/d4,-(a7)
	bsr.w	R_0439b0
	bsr.w	R_043914
	bra.b	R_04389c
	.org	0x438d0
E_0438d0:					| changed
	movem.l	d1/d2/d4,-(a7)
	bsr.w	R_0439b0
	tst.w	d4
	bmi.w	E_043886
	bsr.w	R_043966
	bra.w	E_04396c
	.org	0x438ec
E_0438ec:					| released: its old box collected, then freed
	movem.l	d1/d2/d4,-(a7)
	bsr.w	R_0439b0
	bsr.w	R_04394a
	tst.w	d4
	bpl.w	E_04396c
E_0438fe:
	move.b	#1,g_region_valid.l
	bsr.w	R_043af4			| nothing when the box stayed empty
	movem.l	(a7)+,d1/d2/d4
	bra.w	E_0436bc

| A new or changed node D1 (predecessor D2) placed: projected, out of the chain, the projection taken,
| its new box collected and sorted in again. D1 := D2, where the walk goes on.
	at	0x43914
R_043914:
	bsr.w	R_043082
	move.w	NODE_DRAW_NEXT(a1,d1.w),NODE_DRAW_NEXT(a1,d2.w)
	lea	g_projection.l,a0
	move.l	(a0)+,NODE_HANDLE(a1,d1.w)
	move.l	(a0)+,NODE_SX(a1,d1.w)
	move.w	(a0)+,NODE_DEPTH(a1,d1.w)
	move.b	(a0),NODE_HANDLE(a1,d1.w)
	bsr.w	R_0439d6
	bsr.w	R_043a92
	move.w	d2,d1
	rts

| A released node D1 (predecessor D2) dropped: its old box collected, out of the chain and onto the free
| list. D1 := D2.
	at	0x4394a
R_04394a:
	bsr.w	R_0439d6
	move.w	NODE_DRAW_NEXT(a1,d1.w),NODE_DRAW_NEXT(a1,d2.w)
	move.w	g_node_free.l,NODE_NEXT(a1,d1.w)
	move.w	d1,g_node_free.l
	move.w	d2,d1
	rts

| A changed node of a group: its old box collected, then placed as R_043914 places it.
	at	0x43966
R_043966:
	bsr.w	R_0439d6
	bra.b	R_043914
| The group scan: from the walk's place to the end of the chain, every member of group D4 that is not
| shown is treated by its state; then one redraw of the collected box.
E_04396c:
1:	move.w	d1,d2
	move.w	NODE_DRAW_NEXT(a1,d2.w),d1
	beq.b	4f
	cmp.w	NODE_GROUP(a1,d1.w),d4
	bne.b	1b
	move.b	NODE_STATE(a1,d1.w),d0
	beq.b	1b
	bmi.b	2f
	cmpi.b	#NODE_CHANGED,d0
	beq.b	3f
	bsr.w	R_04394a
	bra.b	1b
2:	bsr.w	R_043914
	bra.b	1b
3:	bsr.b	R_043966
	bra.b	1b
4:	bra.w	E_0438fe

| D4 := the group of node D1; the redraw box emptied (x1, y1 = $7FFF, x2, y2 = $8000).
	at	0x439b0
R_0439b0:
	move.w	NODE_GROUP(a1,d1.w),d4
	move.l	#EMPTY_BOX_LOW,g_bbox.l
	move.l	#EMPTY_BOX_HIGH,(g_bbox+BOX_X2).l
	rts
