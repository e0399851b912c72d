| The end of hunk 0, a pad to the next 8-byte boundary, and the header of hunk 1 (chip memory).
	at	0x47854
	hunk_end 0
	at	0x47858
	hunk	1, 1, 2
