| Colours: the display takes every colour from the game's copper list, so a colour is set by writing its
| move's value word; the graphics library is told as well (SetRGB4), which changes nothing on display.

| Loads the 32 colours at A0 (RGB4 words) into colour registers 0 to 31. A0 ends 64 bytes on; D0-D3
| are kept.
	at	0x40f64
R_040f64:
	movem.l	d0-d1,-(a7)
	moveq	#0,d0
1:	move.w	(a0)+,d1
	bsr.w	R_040f80
	addq.w	#1,d0
	cmpi.w	#32,d0
	blt.b	1b
	movem.l	(a7)+,d0-d1
	rts

	at	0x40f80
| Sets colour D0.w (0-31) to the RGB4 word D1.w: the copper list's value word, then SetRGB4 on the game's
| ViewPort, and for colour 0 also on the start-up screen's. D0-D3 and A0 are kept.
R_040f80:
	movem.l	d0-d3/a0,-(a7)
	movea.l	g_copper_colors.l,a0
	move.w	d0,d2
	add.w	d2,d2
	add.w	d2,d2				| 4n: one move per colour
	move.w	d1,0(a0,d2.w)
	move.w	d1,d3
	andi.w	#15,d3				| blue
	move.w	d1,d2
	lsr.w	#4,d2
	andi.w	#15,d2				| green
	lsr.w	#8,d1
	andi.w	#15,d1				| red
	movem.l	d0-d3,-(a7)
	movea.l	g_viewport.l,a0
	move.l	a6,-(a7)
	movea.l	g_gfx_base.l,a6
	jsr	-288(a6)			| SetRGB4
	movea.l	(a7)+,a6
	movem.l	(a7)+,d0-d3
	tst.b	d0
	bne.b	1f
	movea.l	g_wb_viewport.l,a0
	move.l	a6,-(a7)
	movea.l	g_gfx_base.l,a6
	jsr	-288(a6)			| SetRGB4: colour 0 of the start-up screen too
	movea.l	(a7)+,a6
1:	movem.l	(a7)+,d0-d3/a0
	rts
	at	0x40fe8
