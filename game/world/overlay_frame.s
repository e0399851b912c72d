| The overlay's frame and position.

| OVERLAYSPRITE E: the overlay shows frame E of the running instance's own bank, a masked image (kind 0);
| a frame of any other kind changes nothing. The pending position becomes the position on screen, and an
| overlay on screen changes at the next frame.
	at	0x45cb0
R_045cb0:
	clr.b	g_use_global_bank.l
	bsr.w	R_045eba
	bsr.w	R_043242
	tst.b	FRAME_KIND(a0)
	bne.b	1f
	movea.l	g_node_table.l,a1
	move.w	g_overlay_node.l,d1
	move.l	d2,NODE_NEW_HANDLE(a1,d1.w)
	move.b	#1,g_overlay_on.l
	move.l	NODE_SX(a1,d1.w),NODE_WX(a1,d1.w)
	tst.b	NODE_STATE(a1,d1.w)
	bmi.b	1f
	move.b	#NODE_CHANGED,NODE_STATE(a1,d1.w)
1:	rts

| OVERLAYMOVE E E: the overlay's pending position := (x, y), unless that is where it is on screen; an
| overlay on screen changes at the next frame.
	at	0x45cf4
R_045cf4:
	bsr.w	R_045eba
	bsr.w	R_045eac
	movea.l	g_node_table.l,a0
	adda.w	g_overlay_node.l,a0
	move.w	d7,d0
	swap	d0
	move.w	d6,d0
	cmp.l	NODE_SX(a0),d0
	beq.b	1f
	move.l	d0,NODE_WX(a0)
	tst.b	NODE_STATE(a0)
	bmi.b	1f
	move.b	#NODE_CHANGED,NODE_STATE(a0)
1:	rts
