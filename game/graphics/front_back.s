| The PlaneLists being shown and drawn, and the drawn one's plane 0 as last latched.
	at	0x4786c
g_front_planes:
	.long	0
g_back_planes:
	.long	0
g_back_plane0:
	.long	0
