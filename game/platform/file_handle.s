| The dos handle of the game's one open file (zero at load).
	at	0x47c68
g_file_handle:
	.long	0
