| The end of hunk 1 and the header of hunk 2.
	at	0x47c38
	hunk_end 1
	hunk	2, 0, 3
