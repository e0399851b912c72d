| The vertical blanks counted by the game's level-3 handler (zero at load).
	at	0x47aac
g_tick_count:
	.word	0
