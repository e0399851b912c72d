| The stack pointer the entry code saved: shutdown loads it to leave the program.
	at	0x47860
g_exit_sp:
	.long	0
