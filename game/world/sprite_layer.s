| The layer half of the node key under which placement finds and adds nodes.
	at	0x47cc2
g_sprite_layer:
	.byte	0
