| What SuperState answered, kept for UserState.
	at	0x47d04
g_super_scratch:
	.long	0
