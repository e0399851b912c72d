| Display buffer B: five plane addresses.
	at	0x47954
g_planes_b:
	.space	20
