| One step of a palette fade: every component of every colour moves one unit towards the fade target,
| and all 32 colours are loaded. The vertical-blank tick calls it at the fade's pace.

| Colours 31 down to 0; each is rebuilt from its three components, so bits 12-15 end clear. D0-D3, D6,
| D7, A0 and A1 change.
	at	0x44ff4
R_044ff4:
	bra.b	3f
| The low components of D2 (target) and D3 (colour): the colour's moves one unit towards the target's
| and goes into D6 from the top; D2 and D3 move on to the next component.
1:	move.w	d2,d0
	andi.w	#15,d0
	move.w	d3,d1
	andi.w	#15,d1
	cmp.w	d1,d0
	beq.b	2f
	bhi.b	11f
	bsr.w	R_0450ec			| one unit down
	bra.b	2f
11:	bsr.w	R_0450e2			| one unit up
2:	or.w	d1,d6
	ror.w	#4,d6
	lsr.w	#4,d2
	lsr.w	#4,d3
	rts
3:	lea	(g_palette+64).l,a0		| past the last colour
	lea	(g_palette_target+64).l,a1
	moveq	#31,d7
4:	move.w	-(a1),d2			| the target
	move.w	-(a0),d3			| the colour
	moveq	#0,d6
	bsr.b	1b				| blue
	bsr.b	1b				| green
	bsr.b	1b				| red
	lsr.w	#4,d6				| red, green, blue in bits 8-11, 4-7, 0-3
	move.w	d6,(a0)
	dbra	d7,4b
	lea	g_palette.l,a0
	bsr.w	R_040f64
	rts
