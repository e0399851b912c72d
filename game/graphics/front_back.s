| The PlaneList being drawn, and its plane 0 as last latched.
	at	0x47870
g_back_planes:
	.long	0
g_back_plane0:
	.long	0
