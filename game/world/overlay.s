| The overlay: one sprite in screen coordinates, drawn over every View, in the reserved node
| g_overlay_node. Its statements change only the node's pending frame and position and its state; the
| renderer acts on the state at the end of the pass. States: $FE hidden, $FF to be shown, 0 shown, 2 to be
| changed, 1 to be hidden.

| OVERLAYSHOW: a shown overlay (0, or 2 with a change pending) stays as it is; any other is shown at the
| next frame.
	at	0x45c48
R_045c48:
	movea.l	g_node_table.l,a1
	move.w	g_overlay_node.l,d1
	move.b	NODE_STATE(a1,d1.w),d0
	beq.b	1f
	cmpi.b	#NODE_CHANGED,d0
	beq.b	1f
	move.b	#NODE_NEW,NODE_STATE(a1,d1.w)
1:	rts

| OVERLAYHIDE: an overlay on screen (0, 1, 2) is hidden at the next frame; one not yet shown ($FF, $FE)
| stays hidden.
	at	0x45c6c
R_045c6c:
	movea.l	g_node_table.l,a1
	move.w	g_overlay_node.l,d1
	tst.b	NODE_STATE(a1,d1.w)
	bmi.b	1f
	move.b	#NODE_RELEASED,NODE_STATE(a1,d1.w)
	rts
1:	move.b	#NODE_HIDDEN,NODE_STATE(a1,d1.w)
	rts
