| The address of the PlaneList being shown (zero at load; set when the copper list is installed and at
| every swap of the display buffers).
	at	0x4786c
g_front_planes:
	.long	0
