| The chip block: blank pointer sprite, copper list, mask and mirror scratch.
	at	0x4787c
g_chip_block:
	.long	0
