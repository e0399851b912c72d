| The sprite drawer's chip scratch and what one draw leaves there: the start-up's pointers to the mask
| and mirror buffers of the chip block, the mask a masked draw blits through, and the mirrored copy.
	at	0x47904
g_mask_buffer:
	.long	0
g_mask_source:
	.long	0
g_mirror_buffer:
	.long	0
g_mirror_planes:
	.long	0
g_mirror_plane_bytes:
	.word	0
g_mirror_buffered:
	.byte	0
