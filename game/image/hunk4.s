| The end of hunk 3, a pad to the next 8-byte boundary, and the header of hunk 4.
	at	0x48ecc
	hunk_end 3
	at	0x48ed0
	hunk	4, 0, 5
