| The display buffer being drawn: its PlaneList and its first plane, latched whenever the buffers are
| installed or swapped. The buffer being drawn is never the one shown, so the loader and the converters
| borrow the 32,000 bytes from its first plane as scratch memory.
	at	0x47870
g_back_planes:
	.long	0
g_back_plane0:
	.long	0
