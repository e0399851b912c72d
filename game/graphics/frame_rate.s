| $6A FRAMERATE E: the fewest vertical blanks a rendered frame lasts := the low byte of E (0: the
| renderer never waits).
	at	0x44ccc
R_044ccc:
	bsr.w	R_045eba
	move.b	d7,g_frame_period.l
	rts
