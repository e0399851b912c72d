| The end of hunk 2, a pad to the next 8-byte boundary, and the header of hunk 3.
	at	0x47eac
	hunk_end 2
	at	0x47eb0
	hunk	3, 0, 4
