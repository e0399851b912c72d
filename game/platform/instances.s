| Script instances: the instance table's slots and the blocks of the instance heap. A block holds, upwards,
| the call stack, the message queue, the 46-byte header and the variables; the instance is named by its
| variable base, and its slot in the instance table points there. The slots in use form the active list
| from slot 0, the master instance, along their next handles; the free slots form the free list from
| g_instance_free. The blocks lie in the heap in the order of their creation, the master's lowest.

	at	0x472e2
| Spawn: takes the first free slot for an instance of the resource A1, links it into the active list right
| after the running instance D5 and creates its block (below), so that the new instance runs later in this
| same pass, right after its creator. A table already full stops the game with FATAL_NO_HANDLE before any
| slot is touched. D1 = the new handle, A0 = its variable base.
|   The limit, the count and the free head are three words in a row from g_instance_max.
R_0472e2:
	lea	g_instance_max.l,a0
	move.w	(a0)+,d0
	cmp.w	(a0),d0				| max - count
	bgt.b	1f
	move.w	#FATAL_NO_HANDLE,d0
	jsr	R_047848.l
1:	addq.w	#1,(a0)+			| one instance more; A0 on the free head
	move.w	(a0),d1				| the new handle: the free head
	movea.l	g_instance_table.l,a0
	move.w	SLOT_NEXT(a0,d1.w),g_instance_free.l
	move.w	SLOT_NEXT(a0,d5.w),SLOT_NEXT(a0,d1.w)
	move.w	d1,SLOT_NEXT(a0,d5.w)
	bra.b	R_047318
	.org	0x47318				| the rest of the stretch

	at	0x47318
| Creates the instance of the resource A1 in slot D1.w (a handle: the slot's byte offset in the table).
| The block goes to the top of the instance heap; one that would reach g_instance_heap_end stops the game
| with FATAL_INSTANCE_HEAP before anything is written. The variables are cleared and the header gets its
| first values: a start pending, the message section held, no zone, View, nodes or parent. A0 = the
| variable base, D0 = 0, D2 changes; every other register is kept.
R_047318:
	move.l	g_instance_heap_top.l,d0
	move.w	RES_STACK_BYTES(a1),d2
	ext.l	d2
	add.l	d2,d0
	move.w	RES_QUEUE_BYTES(a1),d2
	ext.l	d2
	add.l	d2,d0
	moveq	#INST_HEADER_BYTES,d2
	add.l	d2,d0
	movea.l	d0,a0				| the variable base
	moveq	#0,d2
	move.w	RES_VAR_BYTES(a1),d2
	add.l	d2,d0				| the block's end
	cmp.l	g_instance_heap_end.l,d0
	blt.b	1f
	move.w	#FATAL_INSTANCE_HEAP,d0
	jsr	R_047848.l
	bra.b	R_047318
1:	move.l	d0,g_instance_heap_top.l
	move.l	a2,-(a7)
	movea.l	g_instance_table.l,a2
	move.l	a0,0(a2,d1.w)
	movea.l	(a7)+,a2
	lsr.l	#1,d2				| the variables, a word at a time from the last
	adda.l	d2,a0
	adda.l	d2,a0
	bra.b	3f
2:	clr.w	-(a0)
3:	dbf	d2,2b
	move.w	RES_QUEUE_BYTES(a1),d0
	addi.w	#INST_HEADER_BYTES,d0
	neg.w	d0				| the call stack and the queue start empty
	move.w	d0,INST_SP(a0)
	move.w	d0,INST_MSG_WRITE(a0)
	move.w	d0,INST_MSG_READ(a0)
	moveq	#0,d0
	move.w	RES_MAIN_ENTRY(a1),d0
	addq.l	#2,d0
	add.l	a1,d0
	move.l	d0,INST_PC(a0)
	move.w	RES_ID(a1),INST_ID(a0)
	move.l	a1,INST_RESOURCE(a0)
	move.b	RES_FORMAT(a1),INST_FORMAT(a0)
	move.w	#0x0101,INST_PERIOD(a0)		| a main slice every pass, the first at once
	move.b	#0xff,INST_STATE(a0)		| start pending
	move.w	#-1,INST_ZONE(a0)
	move.w	d1,INST_HANDLE(a0)
	move.b	#INST_MESSAGES_HELD,INST_FLAGS(a0)
	clr.w	INST_NODES(a0)
	clr.w	INST_INT_FRAME(a0)
	clr.w	INST_TAG(a0)
	clr.w	INST_DIR_TABLE(a0)
	clr.b	INST_MIRROR(a0)
	clr.b	INST_NO_PERSPECTIVE(a0)
	move.b	#0xff,INST_LEVEL_SHIFT(a0)	| the View's default
	clr.b	INST_GROUP(a0)
	clr.b	INST_SNAP_SHIFT(a0)
	clr.b	INST_SNAP_LEVEL(a0)
	clr.w	INST_PARENT(a0)
	moveq	#0,d0
	rts
	.org	0x473f8			| the rest of the stretch

| Kill: removes the instance with handle D0.w; D5 = the running instance, A6 its variable base. A free
| slot is left as it is. The instance's sprite nodes are released, its block leaves the instance heap,
| which closes over the gap, and every instance whose block lay above it is lowered by the block's size.
| The slot goes to the head of the free list. Killing the running instance ends its turn: the statement
| loop's and the scheduler's return addresses are dropped and the scheduler goes on after the handle
| that preceded it. Otherwise the kill returns with A6 on the running instance's block where it now lies,
| D3 = the handle before the killed one in the active list; D1, D2, A0 and A1 change, the other
| registers are kept.
R_0473f8:
	movea.l	g_instance_table.l,a0
	move.l	0(a0,d0.w),d1			| the killed instance's variable base
	bne.b	1f
	rts
1:	movem.l	d0-d7/a0-a6,-(a7)
	movea.l	d1,a6
	jsr	R_0432ca.l			| its sprite nodes
	movem.l	(a7)+,d0-d7/a0-a6
| The block's size: the stack, queue and header below the variables (one word), and the variables.
	movea.l	d1,a1
	movea.l	INST_RESOURCE(a1),a0
	moveq	#0,d2
	move.w	RES_STACK_BYTES(a0),d2
	add.w	RES_QUEUE_BYTES(a0),d2
	addi.w	#INST_HEADER_BYTES,d2
	suba.l	d2,a1				| the block's first byte
	moveq	#0,d3
	move.w	RES_VAR_BYTES(a0),d3
	add.l	d3,d2				| the block's size
| Everything above the block moves down over it, a word at a time.
	lea	0(a1,d2.l),a0
	move.l	g_instance_heap_top.l,d3
	bra.b	3f
2:	move.w	(a0)+,(a1)+
3:	cmpa.l	d3,a0
	bcs.b	2b
	move.l	a1,g_instance_heap_top.l
| The active list from the master's successor (the master's block, the lowest, never moves): every
| instance at or above the killed one comes down by the size, and the killed one's predecessor is found.
	move.l	d4,-(a7)
	movea.l	g_instance_table.l,a0
	moveq	#0,d4
4:	movea.w	d4,a1				| the handle before the one examined
	move.w	SLOT_NEXT(a0,d4.w),d4
	beq.b	6f
	cmp.w	d0,d4
	bne.b	5f
	move.w	a1,d3
5:	cmp.l	0(a0,d4.w),d1
	bhi.b	4b
	sub.l	d2,0(a0,d4.w)
	bra.b	4b
6:	move.l	(a7)+,d4
| Out of the active list, onto the free list.
	move.w	SLOT_NEXT(a0,d0.w),SLOT_NEXT(a0,d3.w)
	clr.l	0(a0,d0.w)
	move.w	g_instance_free.l,SLOT_NEXT(a0,d0.w)
	move.w	d0,g_instance_free.l
	subq.w	#1,g_instance_count.l
	cmp.w	d5,d0
	bne.b	7f
	addq.l	#8,a7				| the running instance: its turn is over
	move.w	d3,d5
	jmp	E_041f30.l
7:	movea.l	0(a0,d5.w),a6			| the running instance, where its block now lies
	rts
	.org	0x474ae			| the rest of the stretch
