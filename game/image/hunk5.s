| The end of hunk 4 and the header of hunk 5, the last.
	at	0x49a60
	hunk_end 4
	hunk	5, 0
