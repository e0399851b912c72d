| The image drawer's mirroring scratch in the chip block.
	at	0x4790c
g_mirror_buffer:
	.long	0
