| $2A RANDOMIZE E: the random seed := E; for 0, the time-of-day counter of CIA-A as R_040f52 reads it,
| which depends on how long the machine has run (and may itself be 0).
	at	0x42558
R_042558:
	bsr.w	R_045eba
	tst.w	d7
	bne.b	1f
	bsr.w	R_040f52
	move.w	d0,d7
1:	move.w	d7,g_random_seed.l
	rts
	at	0x4256e
