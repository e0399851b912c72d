| Display buffer A: five plane addresses.
	at	0x478e8
g_planes_a:
	.space	20
