| Releasing sprite nodes: one node, the nodes of a node key, of the current View, or all of an instance,
| and the unlink of a node from its View's draw chain.
|
| A released node leaves its instance's chain at once. A node the renderer has drawn (state 0 or above)
| gets state 1 and stays in its View's draw chain, so that the renderer erases its box at the next frame
| and then frees it; a node never drawn (state $FF) goes straight to the free list and out of the draw
| chain. A View's draw chain runs from its anchor node (View +$02, the View being at g_master_instance +
| its offset) along draw_next (+$06) to 0.

| UNDRAWLAYER: g_sprite_layer := the operand, and every node of the node key is released.
	at	0x43286
R_043286:
	bsr.w	0x45eba
	move.b	d7,g_sprite_layer.l
	movea.l	g_node_table.l,a1
1:	bsr.w	R_042f3c
	bne.b	2f
	bsr.w	R_0432e4
	bra.b	1b
2:	rts

| UNDRAWVIEW: every node of the instance in its current View; they lie together in the sorted chain.
	at	0x432a6
R_0432a6:
	movea.l	g_node_table.l,a1
	jsr	R_042f7a.l
	bne.b	2f
1:	jsr	R_0432e4.l
	tst.w	d1
	beq.b	2f
	move.w	NODE_VIEW(a1,d1.w),d0
	cmp.w	INST_VIEW(a6),d0
	beq.b	1b
2:	rts

| UNDRAWALL, and the kill of an instance: every node of instance A6. Changes D0-D2, A0 and A1.
R_0432ca:
	movea.l	g_node_table.l,a1
	moveq	#0,d2
1:	move.w	INST_NODES(a6),d1
	beq.b	2f
	jsr	R_0432e4.l
	bra.b	1b
2:	rts

| Release node D1, whose predecessor in the instance's chain is D2 (0: D1 is the head). Answers D1 = the
| node that now follows D2 (the new head when D2 = 0), 0 for none; D2 kept; D0 and A0 changed.
	at	0x432e4
R_0432e4:
	move.w	NODE_NEXT(a1,d1.w),d0
	tst.w	d2
	bne.b	1f
	move.w	d0,INST_NODES(a6)
	bra.b	2f
1:	move.w	d0,NODE_NEXT(a1,d2.w)
2:	tst.b	NODE_STATE(a1,d1.w)
	bmi.b	3f
	move.b	#1,NODE_STATE(a1,d1.w)	| the renderer erases and frees it
	bra.b	4f
3:	move.w	g_node_free.l,NODE_NEXT(a1,d1.w)
	move.w	d1,g_node_free.l
	jsr	R_043346.l
4:	tst.w	d2
	bne.b	5f
	move.w	INST_NODES(a6),d1
	rts
5:	move.w	NODE_NEXT(a1,d2.w),d1
	rts

| Unlink node D1 from its View's draw chain; the anchor is the predecessor of the chain's first node.
| The walk stops at the end of the chain, so a node that is not in its View's chain changes nothing.
| Changes D0; A0 = g_master_instance.
	at	0x43346
R_043346:
	movea.l	g_master_instance.l,a0
	move.w	NODE_VIEW(a1,d1.w),d0
	move.w	VIEW_ANCHOR(a0,d0.w),d0
1:	cmp.w	NODE_DRAW_NEXT(a1,d0.w),d1
	beq.b	2f
	move.w	NODE_DRAW_NEXT(a1,d0.w),d0
	bne.b	1b
	rts
2:	move.w	NODE_DRAW_NEXT(a1,d1.w),NODE_DRAW_NEXT(a1,d0.w)
	rts
