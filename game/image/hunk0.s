| The first segment's header: the image begins at $40000 with hunk 0, the program's code.
	at	0x40000
	hunk	0, 0, 1
