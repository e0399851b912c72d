| Two helpers of start-up and shutdown: closing the game's window and screen, and clearing the screen
| that g_rastport names.

| CloseWindow of the game's window, then CloseScreen of its screen.
	at	0x407fa
R_0407fa:
	movea.l	g_game_window.l,a0
	move.l	a6,-(a7)
	movea.l	g_intuition_base.l,a6
	jsr	-72(a6)				| CloseWindow
	movea.l	(a7)+,a6
	movea.l	g_game_screen.l,a0
	move.l	a6,-(a7)
	movea.l	g_intuition_base.l,a6
	jsr	-66(a6)				| CloseScreen
	movea.l	(a7)+,a6
	rts

	at	0x4082c
| SetRast of g_rastport to pen 0; D0 and A1 kept.
R_04082c:
	movem.l	d0/a1,-(a7)
	movea.l	g_rastport.l,a1
	clr.w	d0
	move.l	a6,-(a7)
	movea.l	g_gfx_base.l,a6
	jsr	-234(a6)			| SetRast
	movea.l	(a7)+,a6
	movem.l	(a7)+,d0/a1
	rts
