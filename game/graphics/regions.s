| Draw chains and redraw regions: the boxes of nodes and the redraw box that collects them, the painter's
| order of a View's draw chain, the region that is redrawn (clipped to the View, widened to whole 16-pixel
| columns), the clip window of each View, the redraw of one region across every View with the overlay on
| top, and the rectangle list that keeps the two buffers in step when drawing double-buffered.
|
| A node's box runs from its sx, sy to sx + width - 1, sy + height - 1 of the frame its handle names; a
| node whose depth is negative has none. A View's anchor node holds the View box: sx, sy to wx, wy.
| Coordinates are signed words and every comparison is signed.

| Adds the box of node D1 (A1 = g_node_table) to g_bbox; nothing when its depth is negative. Changes D0
| and A0.
	at	0x439d6
R_0439d6:
	tst.w	NODE_DEPTH(a1,d1.w)
	bmi.b	9f
	movea.l	NODE_HANDLE(a1,d1.w),a0
	adda.l	(a0),a0				| the frame header (the top byte is masked by every access)
	move.w	NODE_SX(a1,d1.w),d0
	cmp.w	g_bbox.l,d0
	bgt.b	1f
	move.w	d0,g_bbox.l
1:	add.w	FRAME_WIDTH1(a0),d0
	cmp.w	(g_bbox+BOX_X2).l,d0
	blt.b	2f
	move.w	d0,(g_bbox+BOX_X2).l
2:	move.w	NODE_SY(a1,d1.w),d0
	cmp.w	(g_bbox+BOX_Y1).l,d0
	bgt.b	3f
	move.w	d0,(g_bbox+BOX_Y1).l
3:	add.w	FRAME_HEIGHT1(a0),d0
	cmp.w	(g_bbox+BOX_Y2).l,d0
	blt.b	9f
	move.w	d0,(g_bbox+BOX_Y2).l
9:	rts

| The overlay's states in a single-buffered frame, entered from the renderer with every register saved,
| A1 = g_node_table, D1 = the overlay node and D3 = the screen anchor; each ends at E_0435c4.
|
| Shown anew ($FF): the pending frame and place become the ones on screen, and the region is redrawn
| with the overlay in it.
	.org	0x43a3e
E_043a3e:
	move.l	NODE_NEW_HANDLE(a1,d1.w),NODE_HANDLE(a1,d1.w)
	move.l	NODE_WX(a1,d1.w),NODE_SX(a1,d1.w)
	clr.b	NODE_STATE(a1,d1.w)
	bsr.w	R_043af4
	bra.w	E_0435c4
| Changed (2): the pending box is tested against the box on screen. Overlapping, one redraw of their
| union; apart, the old box is redrawn first without the overlay (its state now negative), then the new.
E_043a56:
	move.l	NODE_NEW_HANDLE(a1,d1.w),g_projection.l
	clr.b	g_projection.l			| the frame handle without its flag byte
	move.l	NODE_WX(a1,d1.w),(g_projection+PROJ_X).l
	clr.w	(g_projection+PROJ_DEPTH).l
	bsr.w	R_043d2a
	bne.b	E_043a3e
	move.b	#NODE_NEW,NODE_STATE(a1,d1.w)
	bsr.w	R_043af4
	bra.b	E_043a3e
| Hidden (1): the box on screen is redrawn without the overlay.
E_043a84:
	move.b	#NODE_HIDDEN,NODE_STATE(a1,d1.w)
	bsr.w	R_043af4
	bra.w	E_0435c4

| Sorts node D1, already out of the chain, into the draw chain of anchor D3: depth descending, then sort
| key, then layer (signed); nodes not yet placed (negative state) keep their places. Among equal keys a
| new node goes before its equals, any other after them. The node's state becomes 0; when it went in
| right behind D2, D2 := D1. Keeps D1, D3-D7; changes D0.
	at	0x43a92
R_043a92:
	movem.l	d4-d7,-(a7)
	move.w	NODE_DEPTH(a1,d1.w),d4
	move.b	NODE_SORT_KEY(a1,d1.w),d5
	move.b	NODE_LAYER(a1,d1.w),d6
	move.w	d3,d0				| P
1:	move.w	NODE_DRAW_NEXT(a1,d0.w),d7	| N
	beq.b	5f
	tst.b	NODE_STATE(a1,d7.w)
	bmi.b	4f
	cmp.w	NODE_DEPTH(a1,d7.w),d4
	blt.b	4f
	bgt.b	5f
	cmp.b	NODE_SORT_KEY(a1,d7.w),d5
	blt.b	4f
	bgt.b	5f
	cmp.b	NODE_LAYER(a1,d7.w),d6
	blt.b	4f
	bgt.b	5f
	cmpi.b	#NODE_NEW,NODE_STATE(a1,d1.w)
	beq.b	5f
4:	move.w	d7,d0
	bra.b	1b
5:	move.w	d7,NODE_DRAW_NEXT(a1,d1.w)
	move.w	d1,NODE_DRAW_NEXT(a1,d0.w)
	clr.b	NODE_STATE(a1,d1.w)
	cmp.w	d0,d2
	bne.b	6f
	move.w	d1,d2
6:	movem.l	(a7)+,d4-d7
	rts

| Redraws one region: A2 = the View whose change it is, D1 = the node, D3 = the anchor whose box clips
| it (g_region_valid and g_bbox as R_043e20 takes them). Nothing at all for a hidden View. The region is
| cleared and drawn for every visible View that meets it, the overlay drawn over it, and then copied to
| the display (single-buffered) or listed (double-buffered), unless the View asks for neither. Keeps
| every register.
	at	0x43af4
R_043af4:
	btst	#VIEW_HIDDEN_BIT,(a2)		| the flags byte
	bne.b	9f
	movem.l	d0-d7/a0-a6,-(a7)
	bsr.w	R_043e20
	bne.b	8f				| nothing to redraw
	moveq	#-1,d7				| each View clears the region first
	jsr	E_043b64.l
	tst.b	g_overlay_on.l
	beq.b	5f
	movea.l	g_node_table.l,a0
	adda.w	g_overlay_node.l,a0
	tst.b	NODE_STATE(a0)
	bmi.b	5f
	move.l	g_region.l,g_clip_window.l
	move.l	(g_region+BOX_X2).l,(g_clip_window+BOX_X2).l
	jsr	R_04abde.l
5:	movea.l	40(a7),a2			| the View, as it came in (saved with A2)
	btst	#MODE_NO_FLUSH_BIT,VIEW_MODE(a2)
	bne.b	8f
	tst.b	g_double_buffer.l
	bne.b	6f
	jsr	R_049d48.l
	bra.b	8f
6:	bsr.w	R_043c00
8:	movem.l	(a7)+,d0-d7/a0-a6
9:	rts

| Draws g_region for every View of the active list that is visible, has an anchor and meets the region:
| its clip window, then (when D7.b is non-zero and the View does not keep its background) the whole
| region cleared, then every node of its draw chain whose state, handle flag byte and depth are all
| non-negative, in chain order. Changes every register but A3-A7.
E_043b64:
	move.w	g_active_views.l,d0
	beq.b	9f
1:	movea.l	g_master_instance.l,a2
	adda.w	d0,a2
	btst	#VIEW_HIDDEN_BIT,(a2)
	bne.b	8f
	move.w	VIEW_ANCHOR(a2),d1
	beq.b	8f
	movem.l	d7/a2,-(a7)
	bsr.w	R_043c76
	movem.l	(a7)+,d7/a2
	tst.b	g_clip_nonempty.l
	beq.b	8f
	tst.b	d7
	beq.b	2f
	btst	#MODE_NO_CLEAR_BIT,VIEW_MODE(a2)
	bne.b	2f
	jsr	R_049e32.l
2:	movea.l	g_node_table.l,a1
	move.w	VIEW_ANCHOR(a2),d1
3:	move.w	NODE_DRAW_NEXT(a1,d1.w),d1
	beq.b	8f
	tst.b	NODE_STATE(a1,d1.w)
	bmi.b	3b
	tst.b	NODE_HANDLE(a1,d1.w)
	bmi.b	3b
	tst.w	NODE_DEPTH(a1,d1.w)
	bmi.b	3b
	lea	0(a1,d1.w),a0
	movem.l	d1/d7/a1/a2,-(a7)
	jsr	R_04abde.l
	movem.l	(a7)+,d1/d7/a1/a2
	bra.b	3b
8:	move.w	VIEW_NEXT(a2),d0
	bne.b	1b
9:	rts

| Enters g_region in the rectangle list: x1, width4, y1, y2. The list holds 50; the 51st stops the game.
| Changes A0.
	at	0x43c00
R_043c00:
	movea.l	g_rect_list_ptr.l,a0
	cmpa.l	#g_rect_list+RECT_LIST_ENTRIES*RECT_ENTRY_BYTES,a0
	bcs.b	1f
	move.w	#FATAL_RECT_LIST,d0
	jsr	R_047848.l
1:	move.w	g_region.l,(a0)+
	move.w	(g_region+REGION_WIDTH4).l,(a0)+
	move.w	(g_region+BOX_Y1).l,(a0)+
	move.w	(g_region+BOX_Y2).l,(a0)+
	move.l	a0,g_rect_list_ptr.l
	rts

| Copies every listed region, in the order entered, from the front bitmap into the back one (x2 of
| g_region is not set). The list stays as it is. Keeps every register.
	at	0x43c3c
R_043c3c:
	move.l	a0,-(a7)
	lea	g_rect_list.l,a0
1:	cmpa.l	g_rect_list_ptr.l,a0
	bcc.b	2f
	move.w	(a0)+,g_region.l
	move.w	(a0)+,(g_region+REGION_WIDTH4).l
	move.w	(a0)+,(g_region+BOX_Y1).l
	move.w	(a0)+,(g_region+BOX_Y2).l
	jsr	R_049a6a.l
	bra.b	1b
2:	movea.l	(a7)+,a0
	rts

| The clip window of the View whose anchor is D1: its anchor box cut to g_region; g_clip_nonempty tells
| whether anything of them is left. The cut is tested, not the two boxes, so that neither an empty
| region (a full-redraw View wholly off the screen) nor an anchor box with a negative width or height
| makes a window whose edges cross, which the drawer would take for a huge box. Changes D0-D7 and A0.
	at	0x43c76
R_043c76:
	clr.b	g_clip_nonempty.l
	movea.l	g_node_table.l,a0
	adda.w	d1,a0
	movem.w	g_region.l,d4-d7		| x1, y1, x2, y2
	cmp.w	NODE_SX(a0),d4
	bge.b	1f
	move.w	NODE_SX(a0),d4
1:	cmp.w	NODE_SY(a0),d5
	bge.b	2f
	move.w	NODE_SY(a0),d5
2:	cmp.w	NODE_WX(a0),d6
	ble.b	3f
	move.w	NODE_WX(a0),d6
3:	cmp.w	NODE_WY(a0),d7
	ble.b	4f
	move.w	NODE_WY(a0),d7
4:	cmp.w	d4,d6
	blt.b	9f				| they do not meet
	cmp.w	d5,d7
	blt.b	9f
	movem.w	d4-d7,g_clip_window.l
	move.b	#1,g_clip_nonempty.l
9:	rts

| Whether the box of node D1 and the box of g_projection overlap (a shared pixel, even a corner, is
| enough; a negative depth of either means no box). Overlapping: g_bbox := their union, g_region_valid
| := 1, Z clear. Apart: g_region_valid := 0, Z set, g_bbox as it was. Keeps D1-D7; changes D0, A0, A5
| and A6.
	at	0x43d2a
R_043d2a:
	movem.l	d2-d7,-(a7)
	tst.w	NODE_DEPTH(a1,d1.w)
	bmi.w	8f
	tst.w	(g_projection+PROJ_DEPTH).l
	bmi.w	8f
	movea.l	NODE_HANDLE(a1,d1.w),a0
	adda.l	(a0),a0
	move.w	NODE_SX(a1,d1.w),d2		| the box on screen: d2, d3 to d4, d5
	move.w	d2,d4
	add.w	FRAME_WIDTH1(a0),d4
	move.w	NODE_SY(a1,d1.w),d3
	move.w	d3,d5
	add.w	FRAME_HEIGHT1(a0),d5
	movea.l	g_projection.l,a0
	adda.l	(a0),a0
	move.w	(g_projection+PROJ_X).l,d6	| the new box: d6, d7 to d0, and its y2 later
	move.w	d6,d0
	add.w	FRAME_WIDTH1(a0),d0
	cmp.w	d0,d2
	bgt.b	8f
	cmp.w	d6,d4
	blt.b	8f
	cmp.w	d6,d2
	bgt.b	1f
	move.w	d2,d6				| d6 := the left of the two
1:	cmp.w	d0,d4
	bge.b	2f
	move.w	d0,d4				| d4 := the right of the two
2:	move.w	(g_projection+PROJ_Y).l,d7
	move.w	d7,d0
	add.w	FRAME_HEIGHT1(a0),d0
	cmp.w	d0,d3
	bgt.b	8f
	cmp.w	d7,d5
	blt.b	8f
	cmp.w	d7,d3
	bgt.b	3f
	move.w	d3,d7
3:	cmp.w	d0,d5
	bge.b	4f
	move.w	d0,d5
4:	move.w	d6,g_bbox.l
	move.w	d7,(g_bbox+BOX_Y1).l
	move.w	d4,(g_bbox+BOX_X2).l
	move.w	d5,(g_bbox+BOX_Y2).l
	movem.l	(a7)+,d2-d7
	move.b	#1,g_region_valid.l		| Z clear
	rts
8:	movem.l	(a7)+,d2-d7
	clr.b	g_region_valid.l		| Z set
	rts

| Makes the region to redraw for node D1 in the View of anchor D3: g_bbox when g_region_valid is set,
| else the node's box (which g_bbox then takes). The box is cut to the anchor box and to the bitmap, so
| that a View reaching past the screen redraws only its part on the screen. Nothing (Z clear) when there
| is no box or nothing of it is left; else (Z set) g_region := the cut box widened to whole 16-pixel
| columns, with width4 = (x2 - x1 + 1) >> 2. Keeps D1, D3 and A2; changes D0, D2, D4-D7 and A0.
	at	0x43e20
R_043e20:
	tst.b	g_region_valid.l
	bne.b	1f
	tst.w	NODE_DEPTH(a1,d1.w)
	bmi.w	8f
	movea.l	NODE_HANDLE(a1,d1.w),a0
	adda.l	(a0),a0
	move.w	NODE_SX(a1,d1.w),d4
	move.w	d4,d6
	add.w	FRAME_WIDTH1(a0),d6
	move.w	NODE_SY(a1,d1.w),d5
	move.w	d5,d7
	add.w	FRAME_HEIGHT1(a0),d7
	movem.w	d4-d7,g_bbox.l
	bra.b	2f
1:	movem.w	g_bbox.l,d4-d7
2:	lea	0(a1,d3.w),a0			| the anchor box
	cmp.w	NODE_SX(a0),d4
	bge.b	3f
	move.w	NODE_SX(a0),d4
3:	cmp.w	NODE_SY(a0),d5
	bge.b	4f
	move.w	NODE_SY(a0),d5
4:	cmp.w	NODE_WX(a0),d6
	ble.b	5f
	move.w	NODE_WX(a0),d6
5:	cmp.w	NODE_WY(a0),d7
	ble.b	6f
	move.w	NODE_WY(a0),d7
6:	jsr	E_043ee0.l			| and to the bitmap
	cmp.w	d4,d6
	blt.b	8f				| nothing left
	cmp.w	d5,d7
	blt.b	8f
	andi.w	#0xfff0,d4			| the screen's edges are column edges: it stays on the screen
	ori.w	#0x000f,d6
	movem.w	d4-d7,g_region.l
	move.w	d6,d0
	sub.w	d4,d0
	addq.w	#1,d0
	lsr.w	#2,d0
	move.w	d0,(g_region+REGION_WIDTH4).l
	cmp.w	d0,d0				| Z set: a region
	rts
8:	moveq	#-1,d0				| Z clear: nothing
	rts

| Cuts the box D4-D7 (x1, y1, x2, y2) to the bitmap, g_screen_box. A box wholly off the screen comes
| out empty, with x1 > x2 or y1 > y2. Changes nothing else.
	.org	0x43ee0
E_043ee0:
	cmp.w	g_screen_box.l,d4
	bge.b	1f
	move.w	g_screen_box.l,d4
1:	cmp.w	(g_screen_box+BOX_Y1).l,d5
	bge.b	2f
	move.w	(g_screen_box+BOX_Y1).l,d5
2:	cmp.w	(g_screen_box+BOX_X2).l,d6
	ble.b	3f
	move.w	(g_screen_box+BOX_X2).l,d6
3:	cmp.w	(g_screen_box+BOX_Y2).l,d7
	ble.b	4f
	move.w	(g_screen_box+BOX_Y2).l,d7
4:	rts
