| The copper list, the place of its colour values, and the buffers start-up shows and draws first.
	at	0x47918
g_copper_list:
	.long	0
g_copper_colors:
	.long	0
g_initial_front:
	.long	0
g_initial_back:
	.long	0
