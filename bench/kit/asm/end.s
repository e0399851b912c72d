| The end of the benchmark's hunk and image.
	at	0x4ad00
	hunk_end 0
