| The address of the mask buffer in the chip block (zero at load; set by start-up).
	at	0x47904
g_mask_buffer:
	.long	0
