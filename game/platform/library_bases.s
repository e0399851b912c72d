| The library bases (zero at load; set by start-up).
	at	0x47930
g_dos_base:
	.long	0
