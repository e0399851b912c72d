| The RastPort and ViewPort of the current screen.
	at	0x4794c
g_rastport:
	.long	0
g_viewport:
	.long	0
