| The data heap the loader partitions.
	at	0x47c40
g_heap_start:
	.long	0
g_heap_end:
	.long	0
