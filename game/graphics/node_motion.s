| Nodes follow their instance: the scheduler remembers an instance's position before each run and, after
| it, moves the instance's nodes by the distance the instance moved meanwhile. Placement during a run puts
| a node at the remembered position plus its offset, so this step carries every node, new or old, to
| where the instance stands at the end of the run.

| Remember x, y, z and room of instance A6. No register changes.
	at	0x43452
R_043452:
	move.l	(a6),g_sprite_origin.l
	move.l	4(a6),g_sprite_origin+4.l
	rts

| Move the nodes of instance A6 by the change of x, y and z since its position was remembered (16-bit
| differences; the room is not compared). A shown node (state 0) becomes changed (2); new and changed
| nodes keep their state. Keeps every register.
	at	0x43464
R_043464:
	movem.l	d0-d3/a1,-(a7)
	move.w	(a6),d0
	sub.w	g_sprite_origin.l,d0
	move.w	2(a6),d1
	sub.w	g_sprite_origin+2.l,d1
	move.w	4(a6),d2
	sub.w	g_sprite_origin+4.l,d2
	move.w	d0,d3
	or.w	d1,d3
	or.w	d2,d3
	beq.b	3f
	movea.l	g_node_table.l,a1
	move.w	INST_NODES(a6),d3
	beq.b	3f
1:	tst.b	NODE_STATE(a1,d3.w)
	bne.b	2f
	move.b	#2,NODE_STATE(a1,d3.w)
2:	add.w	d0,NODE_WX(a1,d3.w)
	add.w	d1,NODE_WY(a1,d3.w)
	add.w	d2,NODE_WZ(a1,d3.w)
	move.w	NODE_NEXT(a1,d3.w),d3
	bne.b	1b
3:	movem.l	(a7)+,d0-d3/a1
	rts
