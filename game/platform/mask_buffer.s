| The image drawer's mask scratch in the chip block.
	at	0x47904
g_mask_buffer:
	.long	0
