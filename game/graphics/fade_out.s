| $BC FADEOUT E: a fade of g_palette to black at speed E (read into D6; D7 keeps its value), with the
| counters of FADETO. The state is cleared first and set last, as there.
	at	0x4509e
R_04509e:
	bsr.w	R_045eac
	clr.b	g_palette_fade.l
	lea	g_palette_black.l,a0
	lea	g_palette_target.l,a1
	moveq	#PALETTE_COLOURS/2-1,d0
1:	move.l	(a0)+,(a1)+
	dbra	d0,1b
	bra.w	E_044f34
	.org	0x450e2
