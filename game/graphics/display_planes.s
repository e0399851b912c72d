| The two PlaneLists the renderer works with: the one the display shows and the one being drawn. The
| start-up points them at display buffers B and A; double-buffered rendering swaps them.
	at	0x4786c
g_front_planes:
	.long	0
g_back_planes:
	.long	0
