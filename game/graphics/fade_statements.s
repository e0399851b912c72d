| FADETO: a fade of g_palette towards a palette frame. The statement writes only the fade target and
| the fade record; the vertical-blank tick makes the steps. It clears the state before anything else,
| so a pending upload request is dropped and the tick never steps a half-written fade, and sets it to 1
| last. The target is filled as the palette-frame load fills g_palette (at most 32 colours, black after
| a short frame).

| $BE FADETO E E: towards palette frame E1 of the running instance's own bank at speed E2. A number that
| names no frame of the bank, or a frame of another kind, does nothing, and a fade that runs goes on.
	at	0x44f10
R_044f10:
	clr.b	g_use_global_bank.l
	bsr.w	R_045eba
	bsr.w	R_045eac
	bsr.w	E_044cfe
	bne.b	2f
	clr.b	g_palette_fade.l
	lea	g_palette_target.l,a1
	bsr.w	E_044d1a

| The fade's counters for speed D6 (unsigned), the state last: speed 0 makes a single step at the next
| vertical blank; any other speed 15 steps, one every speed / 16 blanks (at least 1; a low byte of 0 is
| 256). D0 and A0 change.
E_044f34:
	lea	g_palette_fade.l,a0
	tst.w	d6
	bne.b	1f
	moveq	#1,d0
	move.b	d0,FADE_COUNTDOWN(a0)
	move.b	d0,FADE_BLANKS(a0)
	move.b	d0,FADE_STEPS(a0)
	move.b	d0,FADE_STATE(a0)
	rts
1:	move.b	#15,FADE_STEPS(a0)
	move.w	d6,d0
	lsr.w	#4,d0
	bne.b	3f
	moveq	#1,d0
3:	move.b	d0,FADE_BLANKS(a0)
	move.b	d0,FADE_COUNTDOWN(a0)
	move.b	#1,FADE_STATE(a0)
2:	rts
	.org	0x44ff4
