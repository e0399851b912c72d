| The end of hunk 5 and of the image.
	at	0x4ad00
	hunk_end 5
