| Views: defining a View, and the copy of its mode into its anchor node.
|
| A View is a 48-byte record among the master instance's variables, named by its byte offset from the
| master's variable base. DEFVIEW gives it an anchor node from the free list, whose draw_next heads the
| View's draw chain and whose box (sx, sy to wx, wy, widened to whole 16-pixel columns in x) clips all
| drawing of the View.

| DEFVIEW w16 b8 bytes(32): defines the View at offset w16 with mode b8 and the data block, which fills
| the View from +$06 to the axis rows. The View comes out hidden and unmarked, at the tail of the active
| list. A View that is on the list already is taken off it first, so that the list stays a chain, and
| keeps its anchor node with the draw chain behind it: the nodes placed in it stay where the renderer,
| the release and the resource heap's compaction find them, and show in the new box from the next
| change on. A View that is not on the list takes a new anchor, and so does one that SHOWVIEW put on the
| list before it was ever defined: its anchor is still 0, which names no node.
	at	0x4286e
R_04286e:
	move.b	(a3)+,d0
	lsl.w	#8,d0
	move.b	(a3)+,d0
	movea.l	g_master_instance.l,a0
	bset	#VIEW_HIDDEN_BIT,VIEW_FLAGS(a0,d0.w)
	move.b	(a3)+,VIEW_MODE(a0,d0.w)
	lea	VIEW_BLOCK(a0,d0.w),a1
	moveq	#VIEW_BLOCK_BYTES-1,d1
1:	move.b	(a3)+,(a1)+
	dbf	d1,1b
	bsr.w	R_042bba			| D1 = the View when it was on the list, else 0
	tst.w	d1
	beq.b	3f
	movea.l	g_node_table(pc),a1		| on the list: its anchor and draw chain stay
	move.w	VIEW_ANCHOR(a0,d0.w),d1
	bne.b	4f
3:
	move.w	g_node_free.l,d1
	bne.b	2f
	move.w	#FATAL_NO_NODE,d0
	jsr	R_047848.l
2:	movea.l	g_node_table.l,a1
	move.w	NODE_NEXT(a1,d1.w),g_node_free.l
	move.w	d1,VIEW_ANCHOR(a0,d0.w)
	clr.w	NODE_DRAW_NEXT(a1,d1.w)
4:	move.b	VIEW_MODE(a0,d0.w),NODE_LAYER(a1,d1.w)
	move.w	VIEW_LEFT(a0,d0.w),d2
	move.w	d2,d3
	andi.w	#0xfff0,d2
	move.w	d2,NODE_SX(a1,d1.w)
	add.w	VIEW_WIDTH(a0,d0.w),d3
	ori.w	#0x000f,d3
	move.w	d3,NODE_WX(a1,d1.w)
	move.w	VIEW_TOP(a0,d0.w),d2
	move.w	d2,NODE_SY(a1,d1.w)
	add.w	VIEW_HEIGHT(a0,d0.w),d2
	move.w	d2,NODE_WY(a1,d1.w)
	move.w	#0x7fff,NODE_DEPTH(a1,d1.w)
	clr.w	VIEW_STEP(a0,d0.w)
	clr.l	VIEW_STEP+2(a0,d0.w)
	bsr.w	R_042b96			| clears next_view and appends the View
	adda.w	d0,a0
	bra.w	R_042bea

| A0 = a View: its anchor node's layer byte := the View's mode. Keeps every register.
	at	0x42912
R_042912:
	movem.l	d1/a1,-(a7)
	movea.l	g_node_table.l,a1
	move.w	VIEW_ANCHOR(a0),d1
	move.b	VIEW_MODE(a0),NODE_LAYER(a1,d1.w)
	movem.l	(a7)+,d1/a1
	rts
