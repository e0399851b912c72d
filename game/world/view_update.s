| The View update, which the renderer runs for a View marked changed (or for every View after a load)
| before it projects the View's nodes: the camera takes its pending step once, every shown node of the
| View's draw chain becomes changed, and the View's changed mark is cleared.

| A2 = the View, A1 = g_node_table, D3 = the View's anchor node. Changes D1, D4 and the flags.
	at	0x434ce
R_0434ce:
	moveq	#4,d1
1:	move.w	VIEW_STEP(a2,d1.w),d4
	add.w	d4,VIEW_CAMERA(a2,d1.w)
	clr.w	VIEW_STEP(a2,d1.w)
	subq.w	#2,d1
	bpl.b	1b
	move.w	d3,d1
2:	move.w	NODE_DRAW_NEXT(a1,d1.w),d1
	beq.b	3f
	tst.b	NODE_STATE(a1,d1.w)
	bne.b	2b
	move.b	#NODE_CHANGED,NODE_STATE(a1,d1.w)
	bra.b	2b
3:	bclr	#VIEW_CHANGED_BIT,VIEW_FLAGS(a2)
	rts
